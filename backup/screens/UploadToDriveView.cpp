#include "backup/screens/UploadToDriveView.h"

#include "platform/base/Localization.h"

#include "backup/screens/ExportCard.h"
#include "backup/screens/GoogleDriveView.h"
#include "interface/LoaderView.h"

std::shared_ptr<UploadToDriveView> UploadToDriveView::create(const ui::Rect& frame, std::weak_ptr<AppFrame> rootViewCtr)
{
    auto view = std::make_shared<UploadToDriveView>(frame, std::move(rootViewCtr));
    view->setColors();
    view->openInAnimation();
    return view;
}

UploadToDriveView::UploadToDriveView(const ui::Rect& frame, std::weak_ptr<AppFrame> rootViewCtr)
    : ExportPopupView(frame, {}, std::move(rootViewCtr),
        { base::L("Upload Spreadsheet"), base::L("Upload to Google drive"), base::L("Upload"), "UploadToDriveView" })
{
}

std::shared_ptr<GoogleDriveView> UploadToDriveView::driveView() const
{
    return driveView_.lock();
}

void UploadToDriveView::emailTransactionButtonTapped()
{
    generateCSV([this](const base::Status& status, std::string data) { exportFinished(status, std::move(data)); });
}

void UploadToDriveView::exportFinished(const base::Status& status, std::string data)
{
    loaderView_->hideLoader();
    if (!status) {
        showMessage(base::L("The transactions could not be exported, so nothing was uploaded."));
        return;
    }
    auto drive = GoogleDriveView::create({ { 0, 0 }, bgView_->bounds().size }, std::move(data));
    bgView_->addSubview(drive);
    driveView_ = drive;
}

void UploadToDriveView::openInAnimation()
{
    ExportCard::slideIn(bgView_, popupView_, bounds().size.height, ExportCard::Dimming::AtOnce);
}

void UploadToDriveView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    ExportCard::slideOut(sharedView(), bgView_, popupView_, bounds().size.height);
}

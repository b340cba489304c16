#include "backup/screens/UploadToDriveView.h"

#include "backup/screens/GoogleDriveView.h"
#include "interface/LoaderView.h"
#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"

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
    double height = bounds().size.height;
    bgView_->setTransform(bgView_->transform().translated(0, height));
    popupView_->setAlpha(0);
    bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [this] {
        popupView_->setAlpha(1);
        bgView_->setTransform(ui::AffineTransform::identity());
    });
}

void UploadToDriveView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto self = sharedView();
    double height = bounds().size.height;
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [this, height] {
            popupView_->setAlpha(0);
            bgView_->setTransform(bgView_->transform().translated(0, height));
        },
        [self](bool) { self->removeFromSuperview(); });
}

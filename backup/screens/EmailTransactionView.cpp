#include "backup/screens/EmailTransactionView.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include "backup/screens/ExportCard.h"
#include "backup/screens/ExportMail.h"
#include "backup/screens/ReportContainerView.h"
#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppThemeConfig.h"
#include "interface/LoaderView.h"
#include "interface/VXMailViewController.h"

namespace {

} // namespace

std::shared_ptr<EmailTransactionView> EmailTransactionView::create(
    const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr)
{
    auto view = std::make_shared<EmailTransactionView>(frame, rectFrame, std::move(rootViewCtr));
    view->setColors();
    view->openInAnimation();
    return view;
}

EmailTransactionView::EmailTransactionView(
    const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr)
    : ExportPopupView(frame, rectFrame, std::move(rootViewCtr),
        { base::L("Email Transactions"), base::L("Send Report to Email"), base::L("Send"), "EmailTransactionView" })
{
}

void EmailTransactionView::setTableCellImage(std::shared_ptr<ui::Image> image, const std::string& textLabel)
{
    if (reportContView_)
        reportContView_->removeFromSuperview();
    reportContView_ = std::make_shared<ReportContainerView>(rectFrame_);
    reportContView_->setContainerImage(std::move(image), textLabel);
    reportContView_->setUserInteractionEnabled(false);
    addSubview(reportContView_);
    reportContView_->setHidden(true);
}

void EmailTransactionView::emailTransactionButtonTapped()
{
    exportCSV();
}

std::string EmailTransactionView::subjectForDate(base::Date today)
{
    base::DateFormatter formatter("dd/MMM/yyyy");
    return base::L("%@ Transactions - %@", { "Tallibo", formatter.stringFromDate(today) });
}

void EmailTransactionView::exportCSV()
{
    generateCSV([this](const base::Status& status, std::string data) { exportFinished(status, std::move(data)); });
}

void EmailTransactionView::exportFinished(const base::Status& status, std::string data)
{
    if (auto problem = ExportMail::problem(status)) {
        loaderView_->hideLoader();
        showMessage(*problem);
        return;
    }
    auto* top = currentTopViewController();
    if (!top) {
        loaderView_->hideLoader();
        return;
    }

    auto navigation
        = ExportMail::compose(std::move(data), std::shared_ptr<VXMailViewControllerDelegate>(sharedView(), this));
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    std::weak_ptr<LoaderView> loader = loaderView_;
    top->presentViewController(navigation, true, [loader] {
        if (auto view = loader.lock())
            view->hideLoader();
    });
}

void EmailTransactionView::didSendEmailSuccessfully()
{
    closeInAnimation();
}

void EmailTransactionView::didEmailCancelled()
{
    // The popup stays open with the same choices for another try.
}

void EmailTransactionView::openInAnimation()
{
    ExportCard::growIn(bgView_, popupView_, ExportCard::Dimming::AtOnce);
}

void EmailTransactionView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    AppThemeConfig::instance().statusbarColor();
    ExportCard::shrinkOut(sharedView(), bgView_, popupView_);
}

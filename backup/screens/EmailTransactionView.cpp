#include "backup/screens/EmailTransactionView.h"

#include "backup/ReportControl.h"
#include "backup/screens/ReportContainerView.h"
#include "interface/AppThemeConfig.h"
#include "interface/LoaderView.h"
#include "interface/VXMailViewController.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace {

constexpr double kClosedScale = 0.4;

std::string replacedFirst(std::string text, const std::string& with)
{
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, with);
    return text;
}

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
    return replacedFirst(replacedFirst(base::L("%@ Transactions - %@"), "Tallibo"), formatter.stringFromDate(today));
}

void EmailTransactionView::exportCSV()
{
    generateCSV([this](const base::Status& status, std::string data) { exportFinished(status, std::move(data)); });
}

void EmailTransactionView::exportFinished(const base::Status& status, std::string data)
{
    if (!status) {
        loaderView_->hideLoader();
        showMessage(base::L("The transactions could not be exported, so nothing was sent."));
        return;
    }
    if (!VXMailViewController::canSendMail()) {
        loaderView_->hideLoader();
        showMessage(base::L("Please configure your mail account"));
        return;
    }
    auto* top = currentTopViewController();
    if (!top) {
        loaderView_->hideLoader();
        return;
    }

    auto mail = std::make_shared<VXMailViewController>(
        subjectForDate(base::Date::now()), "", base::L("Email CSV"), std::vector<std::string> {});
    mail->setMailDelegate_(std::shared_ptr<VXMailViewControllerDelegate>(sharedView(), this));
    mail->composer().addAttachmentData(std::move(data), "text/csv", ReportControl::kFileName);
    auto navigation = ui::NavigationController::withRootViewController(mail);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    navigation->navigationBar().setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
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
    popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
    popupView_->setAlpha(0);
    bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [this] {
        popupView_->setAlpha(1);
        popupView_->setTransform(ui::AffineTransform::identity());
    });
}

void EmailTransactionView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    AppThemeConfig::instance().statusbarColor();
    auto self = sharedView();
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [this] {
            popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
            popupView_->setAlpha(0);
            bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}

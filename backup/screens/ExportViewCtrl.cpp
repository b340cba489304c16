#include "backup/screens/ExportViewCtrl.h"

#include "backup/ReportControl.h"
#include "backup/screens/EmailTransactionView.h"
#include "backup/screens/GreenBorderTableViewCell.h"
#include "interface/AppThemeConfig.h"
#include "interface/LoaderView.h"
#include "interface/VXMailViewController.h"
#include "platform/base/Localization.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

ExportViewCtrl::ExportViewCtrl()
    : ExportPreferencesViewCtrl(
        { base::L("Email Transactions"), base::L("Email Preferences"), base::L("Send Report to Email") })
{
}

std::shared_ptr<ui::TableViewCell> ExportViewCtrl::sendCell(ui::TableView& tableView)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("kCell");
    if (cell)
        return cell;
    return std::make_shared<GreenBorderTableViewCell>(ui::TableViewCellStyle::Default, "kCell",
        ui::Rect { { 15, 0 }, { view()->bounds().size.width - 30, 50 } }, base::L("Send Email"));
}

void ExportViewCtrl::exportCSV()
{
    generateCSV([this](const base::Status& status, std::string data) { exportFinished(status, std::move(data)); });
}

void ExportViewCtrl::exportFinished(const base::Status& status, std::string data)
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
    auto mail = std::make_shared<VXMailViewController>(
        EmailTransactionView::subjectForDate(base::Date::now()), "", base::L("Email CSV"), std::vector<std::string> {});
    mail->setMailDelegate_(std::shared_ptr<VXMailViewControllerDelegate>(sharedController(), this));
    mail->composer().addAttachmentData(std::move(data), "text/csv", ReportControl::kFileName);
    auto navigation = ui::NavigationController::withRootViewController(mail);
    navigation->navigationBar().setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    std::weak_ptr<LoaderView> loader = loaderView_;
    presentViewController(navigation, true, [loader] {
        AppThemeConfig::instance().setStatusBarStyle(AppStatusBarStyle::LightContent);
        if (auto view = loader.lock())
            view->hideLoader();
    });
}

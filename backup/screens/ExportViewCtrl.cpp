#include "backup/screens/ExportViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/NavigationController.h"

#include "backup/screens/EmailTransactionView.h"
#include "backup/screens/ExportMail.h"
#include "backup/screens/GreenBorderTableViewCell.h"
#include "interface/AppThemeConfig.h"
#include "interface/LoaderView.h"
#include "interface/VXMailViewController.h"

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
    if (auto problem = ExportMail::problem(status)) {
        loaderView_->hideLoader();
        showMessage(*problem);
        return;
    }
    auto navigation
        = ExportMail::compose(std::move(data), std::shared_ptr<VXMailViewControllerDelegate>(sharedController(), this));
    std::weak_ptr<LoaderView> loader = loaderView_;
    presentViewController(navigation, true, [loader] {
        AppThemeConfig::instance().setStatusBarStyle(AppStatusBarStyle::LightContent);
        if (auto view = loader.lock())
            view->hideLoader();
    });
}

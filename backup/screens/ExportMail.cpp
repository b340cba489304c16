#include "backup/screens/ExportMail.h"

#include <vector>

#include "platform/base/Localization.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "backup/CsvExportWriter.h"
#include "backup/screens/EmailTransactionView.h"
#include "interface/AppThemeConfig.h"
#include "interface/VXMailViewController.h"

std::optional<std::string> ExportMail::problem(const base::Status& status)
{
    if (!status)
        return base::L("The transactions could not be exported, so nothing was sent.");
    return std::nullopt;
}

std::shared_ptr<ui::NavigationController> ExportMail::compose(
    std::string csvData, std::weak_ptr<VXMailViewControllerDelegate> delegate)
{
    auto mail = std::make_shared<VXMailViewController>(
        EmailTransactionView::subjectForDate(base::Date::now()), "", base::L("Email CSV"), std::vector<std::string> {});
    mail->setMailDelegate_(std::move(delegate));
    mail->composer().addAttachmentData(std::move(csvData), "text/csv", CsvExportWriter::kFileName);
    auto navigation = ui::NavigationController::withRootViewController(mail);
    navigation->navigationBar().setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    return navigation;
}

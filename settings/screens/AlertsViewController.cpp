#include "settings/screens/AlertsViewController.h"

#include "platform/base/Localization.h"

#include "backup/BackupSettings.h"

AlertsViewController::AlertsViewController()
    : SwitchRowsViewCtrl(base::L("Alerts"))
{
}

void AlertsViewController::backupSwitchChanged()
{
    BackupSettings::canShowBackupAlert(BackupSettings::canShowBackupAlert() == "true" ? "false" : "true");
}

std::vector<SwitchRowsViewCtrl::Section> AlertsViewController::makeSections()
{
    return { { "", base::L("They will help you to remind about regular backups"),
        { { "Alerts", "alerts.png", [] { return BackupSettings::canShowBackupAlert() == "true"; },
            [](bool) { backupSwitchChanged(); }, {} } } } };
}

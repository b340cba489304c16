#include "settings/screens/SecurityViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/NavigationController.h"

#include "interface/ScreenDestinations.h"
#include "settings/screens/PasswordSettingsViewController.h"

SecurityViewController::SecurityViewController()
    : SwitchRowsViewCtrl(base::L("Security"))
{
}

std::vector<SwitchRowsViewCtrl::Section> SecurityViewController::makeSections()
{
    std::weak_ptr<SecurityViewController> weak = std::static_pointer_cast<SecurityViewController>(sharedController());
    auto push = [weak](std::shared_ptr<ui::ViewController> screen) {
        auto self = weak.lock();
        if (self && screen && self->navigationController())
            self->navigationController()->pushViewController(screen, true);
    };
    return { { "", "",
        { { "Automatic Backup Service", "cloudBackup.png", {}, {},
              [push] { push(ScreenDestinations::make(ScreenDestinations::Screen::AutomaticBackup)); } },
            { base::L("Passcode Lock"), "passcodelock.png", {}, {},
                [push] { push(std::make_shared<PasswordSettingsViewController>()); } } } } };
}

#include "settings/screens/PasswordSettingsViewController.h"

#include "platform/base/Localization.h"
#include "platform/services/LocalAuthentication.h"
#include "platform/ui/NavigationController.h"

#include "interface/AppSettingManager.h"
#include "settings/screens/VlxPasscodeConfigViewCtrl.h"

PasswordSettingsViewController::PasswordSettingsViewController()
    : SwitchRowsViewCtrl(base::L("Security Settings"))
{
}

bool PasswordSettingsViewController::deviceSupportTouchID()
{
    auto context = services::LAContext::make();
    return context && context->canEvaluatePolicy(services::LAPolicy::DeviceOwnerAuthenticationWithBiometrics, nullptr);
}

int PasswordSettingsViewController::isBiometrySupport()
{
    return deviceSupportTouchID() ? 1 : 0;
}

void PasswordSettingsViewController::touchIDSwitchChanged()
{
    AppSettingManager::setTouchIDOn(!AppSettingManager::isTouchIDOn());
}

std::vector<SwitchRowsViewCtrl::Section> PasswordSettingsViewController::makeSections()
{
    std::weak_ptr<PasswordSettingsViewController> weak
        = std::static_pointer_cast<PasswordSettingsViewController>(sharedController());
    Section section { "", "", { { base::L("Passcode Lock"), "passcodelock.png", {}, {}, [weak] {
                                     auto self = weak.lock();
                                     if (self && self->navigationController())
                                         self->navigationController()->pushViewController(
                                             std::make_shared<VlxPasscodeConfigViewCtrl>(), true);
                                 } } } };
    if (deviceSupportTouchID()) {
        section.rows.push_back({ base::L("Touch ID"), "passcodelock_touch.png",
            [] { return AppSettingManager::isTouchIDOn(); }, [](bool) { touchIDSwitchChanged(); }, {} });
    }
    return { section };
}

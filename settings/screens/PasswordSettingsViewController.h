#pragma once

#include "settings/screens/SwitchRowsViewCtrl.h"

// Security Settings: the way to the Passcode Lock screen and, on a device that can use
// biometrics, the switch for biometric unlock. Main thread; made with std::make_shared.
class PasswordSettingsViewController : public SwitchRowsViewCtrl {
public:
    PasswordSettingsViewController();

    // Whether biometrics can be evaluated now.
    static bool deviceSupportTouchID();
    // 0 without usable biometrics, else 1 (this platform names no other kind).
    static int isBiometrySupport();
    // Flips the stored preference (the switch itself is not consulted).
    static void touchIDSwitchChanged();

protected:
    std::vector<Section> makeSections() override;
};

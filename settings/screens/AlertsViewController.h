#pragma once

#include "settings/screens/SwitchRowsViewCtrl.h"

// The Alerts screen: one switch, the backup reminder ("kCanShowBackupAlert", "true" or "false").
// Main thread; made with std::make_shared.
class AlertsViewController : public SwitchRowsViewCtrl {
public:
    AlertsViewController();

    // Flips the stored preference (the switch itself is not consulted).
    static void backupSwitchChanged();

protected:
    std::vector<Section> makeSections() override;
};

#pragma once

#include <memory>

#include "settings/SwitchRowsViewCtrl.h"

class AppFrame;

// General Settings: the home-screen kind, the sound and animation switches, the way to the backup
// reminder (Alerts), and Info (Support, Rate it, About). Each switch stores its preference at once
// through AppSettingManager. Main thread; made with std::make_shared.
class GeneralSettingsViewCtrl : public SwitchRowsViewCtrl {
public:
    GeneralSettingsViewCtrl();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    // The switches' actions: each flips what is stored (not what the switch shows).
    static void showDashboardChanged();
    static void soundSwitchChanged();
    static void animationSwitchChanged();

    // Each word starting with a capital ("Sound and Animation" → "Sound And Animation").
    static std::string capitalized(const std::string& text);

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

protected:
    std::vector<Section> makeSections() override;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);
};

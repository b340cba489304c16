#pragma once

#include <memory>

#include "settings/screens/SwitchRowsViewCtrl.h"

class AppFrame;

// General Settings: the home-screen kind, the sound and animation switches, the way to the backup
// reminder (Alerts), and Info (Support, Rate it, About). Each switch stores its preference at once
// through AppSettingManager. Main thread; made with std::make_shared.
class GeneralSettingsViewCtrl : public SwitchRowsViewCtrl {
public:
    // Where support mail goes and where "Rate it" leads.
    static constexpr const char* kSupportAddress = "support@tallibo.app";
    static constexpr const char* kRatingPage = "https://tallibo.app/rate";

    GeneralSettingsViewCtrl();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    // The switches' actions: each flips what is stored (not what the switch shows).
    static void showDashboardChanged();
    static void soundSwitchChanged();
    static void animationSwitchChanged();

    // The support mail: the subject names the app and its version; the body leaves room to write
    // above the device's model name and system version.
    static std::string supportMailSubject();
    static std::string supportMailBody();
    // Opens the support mail, or says that no mail account is set up.
    void composeSupportMail();
    void rateApp();

    // Each word starting with a capital ("Sound and Animation" → "Sound And Animation").
    static std::string capitalized(const std::string& text);

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

protected:
    std::vector<Section> makeSections() override;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);
};

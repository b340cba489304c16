#include "settings/screens/GeneralSettingsViewCtrl.h"

#include "platform/base/Bundle.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"

#include "interface/AppSettingManager.h"
#include "interface/VXMailViewController.h"
#include "settings/screens/AboutViewCtrl.h"
#include "settings/screens/AlertsViewController.h"
#include "settings/screens/DeviceModelInfo.h"
#include "settings/screens/TryAppsViewCtrl.h"

namespace {

constexpr const char* kDashboardViewType = "DashboardViewType";
constexpr const char* kAccountViewType = "AccountViewType";
constexpr const char* kDashboardChanged = "kDashboardChangedNotificationName";

} // namespace

GeneralSettingsViewCtrl::GeneralSettingsViewCtrl()
    : SwitchRowsViewCtrl(base::L("General Settings"))
{
}

std::string GeneralSettingsViewCtrl::capitalized(const std::string& text)
{
    std::string result = text;
    bool wordStart = true;
    for (auto& c : result) {
        if (wordStart && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        wordStart = c == ' ';
    }
    return result;
}

std::string GeneralSettingsViewCtrl::supportMailSubject()
{
    return "Tallibo v" + base::Bundle::shortVersion() + ":Comments";
}

std::string GeneralSettingsViewCtrl::supportMailBody()
{
    return "\n\n\n\n\n\n Device : " + DeviceModelInfo::getDeviceModel().deviceModelStr_
        + " \n iOS Version : " + DeviceModelInfo::getDeviceOSVersion();
}

void GeneralSettingsViewCtrl::composeSupportMail()
{
    auto composer = std::make_shared<VXMailViewController>(supportMailSubject(), supportMailBody(),
        base::L("Support Email"), std::vector<std::string> { kSupportAddress });
    presentViewController(ui::NavigationController::withRootViewController(composer), true);
}

void GeneralSettingsViewCtrl::rateApp()
{
    if (auto status = services::UrlOpener::open(kRatingPage); !status)
        base::log("The rating page could not be opened: " + status.message());
}

void GeneralSettingsViewCtrl::showDashboardChanged()
{
    bool accounts = AppSettingManager::showDashboard() == kAccountViewType;
    AppSettingManager::setShowDashboard(accounts ? kDashboardViewType : kAccountViewType);
    base::NotificationCenter::defaultCenter().post(base::Notification { kDashboardChanged, {}, {} });
}

void GeneralSettingsViewCtrl::soundSwitchChanged()
{
    AppSettingManager::setSoundStatus(!AppSettingManager::soundStatus());
}

void GeneralSettingsViewCtrl::animationSwitchChanged()
{
    AppSettingManager::setAnimationStatus(!AppSettingManager::animationStatus());
}

std::vector<SwitchRowsViewCtrl::Section> GeneralSettingsViewCtrl::makeSections()
{
    std::weak_ptr<GeneralSettingsViewCtrl> weak = std::static_pointer_cast<GeneralSettingsViewCtrl>(sharedController());
    auto pushing = [weak](std::function<std::shared_ptr<ui::ViewController>()> make) {
        return [weak, make] {
            if (auto self = weak.lock())
                self->push(make());
        };
    };
    std::vector<Section> sections;
    sections.push_back({ capitalized(base::L("Home Screen")),
        base::L("The view in home screen is advanced with detail showing the details of expense on the account for "
                "the dates."),
        { { base::L("Show Dashboard View"), "dashboard.png",
            [] { return AppSettingManager::showDashboard() == kDashboardViewType; },
            [](bool) { showDashboardChanged(); }, {} } } });
    sections.push_back({ capitalized(base::L("Sound and Animation")), "",
        { { base::L("Sound"), "sound.png", [] { return AppSettingManager::soundStatus(); },
              [](bool) { soundSwitchChanged(); }, {} },
            { base::L("Turn Animation On"), "animation.png", [] { return AppSettingManager::animationStatus(); },
                [](bool) { animationSwitchChanged(); }, {} } } });
    sections.push_back({ capitalized(base::L("Alerts")), "", { { base::L("Alerts"), "alerts.png", {}, {}, pushing([] {
                                                                    return std::make_shared<AlertsViewController>();
                                                                }) } } });
    sections.push_back({ capitalized(base::L("Info")), "",
        { { base::L("Support"), "support.png", {}, {},
              [weak] {
                  if (auto self = weak.lock())
                      self->composeSupportMail();
              } },
            { base::L("Rate it"), "tick.png", {}, {},
                [weak] {
                    if (auto self = weak.lock())
                        self->rateApp();
                } },
            { base::L("About"), "about.png", {}, {}, pushing([] { return std::make_shared<AboutViewCtrl>(); }) },
            { base::L("Try other apps"), "apps.png", {}, {},
                pushing([] { return std::make_shared<TryAppsViewCtrl>(); }) } } });
    return sections;
}

void GeneralSettingsViewCtrl::push(const std::shared_ptr<ui::ViewController>& screen)
{
    if (screen && navigationController())
        navigationController()->pushViewController(screen, true);
}

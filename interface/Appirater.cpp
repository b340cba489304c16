#include "interface/Appirater.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/Counting.h"
#include "platform/base/Defaults.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"

#ifndef TALLIBO_REVIEW_URL_TEMPLATE
#define TALLIBO_REVIEW_URL_TEMPLATE ""
#endif
#ifndef TALLIBO_STORE_ID
#define TALLIBO_STORE_ID 0
#endif

namespace {

constexpr const char* kAppName = "Tallibo";

std::atomic<int> gCounting { 0 };
std::mutex gSettingsMutex;
Appirater::NetworkCheck gNetworkCheck; // guarded by gSettingsMutex; empty: the routing table
std::string gRouteTable = "/proc/net/route"; // guarded by gSettingsMutex

// Whether the routing table has a default route that is up: the IPv4 destination 0.0.0.0 with
// the "up" flag. False, with a log line, when the table cannot be read.
bool hasDefaultRoute(const std::string& table)
{
    std::ifstream in(table);
    if (!in) {
        base::log("Error. Could not recover network reachability flags");
        return false;
    }
    std::string line;
    std::getline(in, line); // the column titles
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string interface, destination, gateway, flags;
        if (!(fields >> interface >> destination >> gateway >> flags))
            continue;
        unsigned long bits = 0;
        try {
            bits = std::stoul(flags, nullptr, 16);
        } catch (const std::exception&) {
            continue;
        }
        if (destination == "00000000" && (bits & 0x1) != 0)
            return true;
    }
    return false;
}

} // namespace

Appirater& Appirater::sharedInstance()
{
    static base::NoDestructor<Appirater> instance;
    return *instance;
}

void Appirater::appLaunched(bool canPromptForRating)
{
    ++gCounting;
    std::thread([canPromptForRating] {
        sharedInstance().incrementAndRate(canPromptForRating);
        --gCounting;
    }).detach();
}

void Appirater::appLaunched()
{
    appLaunched(true);
}

void Appirater::appEnteredForeground(bool canPromptForRating)
{
    appLaunched(canPromptForRating);
}

void Appirater::userDidSignificantEvent(bool canPromptForRating)
{
    ++gCounting;
    std::thread([canPromptForRating] {
        sharedInstance().incrementSignificantEventAndRate(canPromptForRating);
        --gCounting;
    }).detach();
}

bool Appirater::isCounting()
{
    return gCounting.load() > 0;
}

void Appirater::incrementAndRate(bool canPromptForRating)
{
    incrementUseCount();
    if (canPromptForRating && ratingConditionsHaveBeenMet() && connectedToNetwork())
        base::Dispatch::main().async([] { sharedInstance().showRatingAlert(); });
}

void Appirater::incrementSignificantEventAndRate(bool canPromptForRating)
{
    incrementSignificantEventCount();
    if (canPromptForRating && ratingConditionsHaveBeenMet() && connectedToNetwork())
        base::Dispatch::main().async([] { sharedInstance().showRatingAlert(); });
}

void Appirater::incrementSignificantEventCount()
{
    countForCurrentVersion(kSignificantEventCount);
}

void Appirater::incrementUseCount()
{
    countForCurrentVersion(kUseCount);
}

// Adds one to `counter` (the uses or the significant events) of the current build version. A new
// version restarts the counting with this one, and an answered user stays answered.
void Appirater::countForCurrentVersion(const char* counter)
{
    std::lock_guard lock(mutex_);
    auto& defaults = base::Defaults::standard();
    auto version = base::Bundle::bundleVersion();
    auto tracking = defaults.stringForKey(kCurrentVersion);
    if (!tracking) {
        tracking = version;
        defaults.setObject(base::Value(version), kCurrentVersion);
    }
    double now = base::Clock::now().timeIntervalSince1970();
    if (*tracking == version) {
        if (defaults.doubleForKey(kFirstUseDate) == 0)
            defaults.setDouble(now, kFirstUseDate);
        defaults.setInteger(base::countedOnceMore(defaults.integerForKey(counter)), counter);
    } else {
        bool answered = defaults.boolForKey(kRatedCurrentVersion) || defaults.boolForKey(kDeclinedToRate);
        defaults.setBool(answered, kRatedCurrentVersion);
        defaults.setBool(answered, kDeclinedToRate);
        defaults.setObject(base::Value(version), kCurrentVersion);
        defaults.setDouble(now, kFirstUseDate);
        defaults.setInteger(0, kUseCount);
        defaults.setInteger(0, kSignificantEventCount);
        defaults.setInteger(1, counter);
        defaults.setDouble(0, kReminderRequestDate);
    }
    if (!defaults.synchronize())
        base::log("The rating prompt's counters could not be saved");
}

bool Appirater::ratingConditionsHaveBeenMet() const
{
    auto& defaults = base::Defaults::standard();
    double now = base::Clock::now().timeIntervalSince1970();
    if (now - defaults.doubleForKey(kFirstUseDate) < kDaysUntilPrompt * kSecondsInADay)
        return false;
    if (defaults.integerForKey(kUseCount) < kUsesUntilPrompt)
        return false;
    if (defaults.integerForKey(kSignificantEventCount) < kSignificantEventsUntilPrompt)
        return false;
    if (defaults.boolForKey(kDeclinedToRate))
        return false;
    if (defaults.boolForKey(kRatedCurrentVersion))
        return false;
    if (now - defaults.doubleForKey(kReminderRequestDate) < kTimeBeforeReminding * kSecondsInADay)
        return false;
    return true;
}

bool Appirater::connectedToNetwork() const
{
    NetworkCheck check;
    std::string table;
    {
        std::lock_guard lock(gSettingsMutex);
        check = gNetworkCheck;
        table = gRouteTable;
    }
    return check ? check() : hasDefaultRoute(table);
}

void Appirater::showRatingAlert()
{
    auto alert = ui::AlertController::alertControllerWithTitle(base::L("Rate %@", { kAppName }),
        base::L("If you enjoy using %@, would you mind taking a moment to rate it? It won't take more than a minute. "
                "Thanks for your support!",
            { kAppName }),
        ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle(
        base::L("Rate %@", { kAppName }), ui::AlertActionStyle::Default, [](ui::AlertAction&) { rateApp(); }));
    alert->addAction(ui::AlertAction::actionWithTitle(
        base::L("Remind me later"), ui::AlertActionStyle::Default, [](ui::AlertAction&) {
            auto& defaults = base::Defaults::standard();
            defaults.setDouble(base::Clock::now().timeIntervalSince1970(), kReminderRequestDate);
            if (!defaults.synchronize())
                base::log("The rating reminder could not be saved");
        }));
    alert->addAction(
        ui::AlertAction::actionWithTitle(base::L("No, Thanks"), ui::AlertActionStyle::Default, [](ui::AlertAction&) {
            auto& defaults = base::Defaults::standard();
            defaults.setBool(true, kDeclinedToRate);
            if (!defaults.synchronize())
                base::log("The declined rating could not be saved");
        }));
    alert->show();
}

void Appirater::rateApp()
{
    auto& defaults = base::Defaults::standard();
    defaults.setBool(true, kRatedCurrentVersion);
    if (!defaults.synchronize())
        base::log("The rating could not be saved");
    auto url = reviewURL();
    if (url.empty()) {
        base::log("No review page is configured");
        return;
    }
    if (auto status = ui::Application::sharedApplication().openExternalURL(url); !status)
        base::log("The review page could not be opened: " + status.message());
}

std::string Appirater::reviewURL()
{
    std::string link = TALLIBO_REVIEW_URL_TEMPLATE;
    long long storeId = TALLIBO_STORE_ID;
    auto at = link.find("APP_ID");
    if (link.empty() || at == std::string::npos || storeId <= 0)
        return {};
    link.replace(at, 6, std::to_string(storeId));
    return link;
}

void Appirater::setNetworkCheck(NetworkCheck check)
{
    std::lock_guard lock(gSettingsMutex);
    gNetworkCheck = std::move(check);
}

void Appirater::setRouteTable(std::string path)
{
    std::lock_guard lock(gSettingsMutex);
    gRouteTable = std::move(path);
}

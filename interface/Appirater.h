#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/base/NoDestructor.h"

// Asks the user, at most once a day and only after the app has been in use for a day, to rate the
// app. Each launch counts a use of the current build version (on a thread of its own); when the
// rules allow and the computer has a network, an alert offers "Rate Tallibo", "Remind me later"
// and "No, Thanks". A user who rated or declined is not asked again, not even after an update; a
// new version otherwise restarts the counting. The counters live in the standard defaults.
//
// The review page is the link template TALLIBO_REVIEW_URL_TEMPLATE with "APP_ID" replaced by
// TALLIBO_STORE_ID, both given to the build (empty by default: choosing to rate then only records
// the choice). Counting is safe from any thread; the alert is shown on the main thread.
class Appirater {
public:
    static constexpr const char* kCurrentVersion = "kAppiraterCurrentVersion";
    static constexpr const char* kFirstUseDate = "kAppiraterFirstUseDate";
    static constexpr const char* kUseCount = "kAppiraterUseCount";
    static constexpr const char* kSignificantEventCount = "kAppiraterSignificantEventCount";
    static constexpr const char* kRatedCurrentVersion = "kAppiraterRatedCurrentVersion";
    static constexpr const char* kDeclinedToRate = "kAppiraterDeclinedToRate";
    static constexpr const char* kReminderRequestDate = "kAppiraterReminderRequestDate";

    static constexpr double kDaysUntilPrompt = 1;
    static constexpr int kUsesUntilPrompt = 2;
    static constexpr int kSignificantEventsUntilPrompt = 0;
    static constexpr double kTimeBeforeReminding = 1; // days
    static constexpr double kSecondsInADay = 86400;

    static Appirater& sharedInstance();

    // Counts this launch and, when `canPromptForRating` and the rules allow, shows the alert. Returns
    // at once: the work runs on a new thread.
    static void appLaunched(bool canPromptForRating);
    // The same as appLaunched(true).
    static void appLaunched();
    // The same start when the app comes back to the foreground.
    static void appEnteredForeground(bool canPromptForRating);
    // Counts a significant event (on a thread of its own), then the same check as a launch.
    static void userDidSignificantEvent(bool canPromptForRating);
    // Whether a launch's count is still running on its thread.
    static bool isCounting();
    // The launch's work: counts the use, then asks for the alert on the main thread when due.
    void incrementAndRate(bool canPromptForRating);
    void incrementUseCount();
    void incrementSignificantEventCount();
    // The significant event's work: counts it, then asks for the alert as a launch does.
    void incrementSignificantEventAndRate(bool canPromptForRating);
    bool ratingConditionsHaveBeenMet() const;
    // Whether the computer has a default route to the network.
    bool connectedToNetwork() const;
    void showRatingAlert();
    // Records that the user rated and opens the review page.
    static void rateApp();

    // The review page for the configured template and store identifier; empty when not configured.
    static std::string reviewURL();

    // Replaces the network test (tests); an empty one restores the real test.
    using NetworkCheck = std::function<bool()>;
    static void setNetworkCheck(NetworkCheck check);
    // Where the real test reads the routing table (tests point it elsewhere).
    static void setRouteTable(std::string path);

private:
    friend class base::NoDestructor<Appirater>; // made once, by sharedInstance()
    Appirater() = default;
    void countForCurrentVersion(const char* counter);
    mutable std::mutex mutex_; // one count at a time
};

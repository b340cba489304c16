#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

namespace base {
class Timer;
}

namespace services {

struct NotificationContent {
    std::string title;
    std::string body;
    std::string sound; // "default", a sound file name, or "" for none
};

// One pending notification: shown once, at `fireDate`.
struct NotificationRequest {
    std::string identifier;
    NotificationContent content;
    base::Date fireDate;
};

enum class NotificationAuthorization { NotDetermined, Denied, Authorized };

// Local notifications: pending requests kept in "Preferences/LocalNotifications.json" across runs,
// written on the writer's thread (detail::writeFile: the main thread never waits for the disk, a
// burst of changes makes one write and a list the file already holds none; every read sees the
// newest list at once), and delivered while the app runs, once their date has come, as a banner in the app window (the
// hook the UI layer sets) and, where a desktop notification service exists ("notify-send"), as a
// desktop notification. Nothing guards notifications on this platform, so the status is
// Authorized until the user refuses through requestAuthorization()'s prompt; the answer is kept.
// Any thread; delivery (the hooks) on the main queue.
class LocalNotificationCenter {
public:
    using BannerHook = std::function<void(const NotificationContent&)>;
    // Shows a desktop notification; tests replace it. The default one runs "notify-send" with an
    // argument vector and stays silent where it is missing.
    using DesktopNotifier = std::function<void(const NotificationContent&)>;

    static LocalNotificationCenter& current();

    NotificationAuthorization authorizationStatus() const;
    void requestAuthorization(std::function<bool()> prompt, std::function<void(bool granted)> completion);

    // Adds the request, replacing a pending one with the same identifier, and keeps it on disk. On
    // the main thread the write is made afterwards, and a failure of it is logged and posted
    // (base::WriterQueue); on any other thread the status says whether it was made.
    [[nodiscard]] base::Status add(const NotificationRequest& request);
    // Adds each request as add() does, with one write of the file for them all.
    [[nodiscard]] base::Status add(const std::vector<NotificationRequest>& requests);
    void removePendingNotificationRequests(const std::vector<std::string>& identifiers);
    void removeAllPendingNotificationRequests();
    std::vector<NotificationRequest> pendingNotificationRequests() const; // ordered by date

    // Shows every pending request whose date has come (when authorized) and drops it from the
    // pending list. Returns what was shown. Main thread.
    std::vector<NotificationRequest> deliverDueNotifications();
    // Shows `content` now, through the banner hook and the desktop notifier.
    void present(const NotificationContent& content);

    // Checks for due requests every `interval` seconds on the main run loop until stopped.
    void startDelivering(double interval = 30);
    void stopDelivering();

    static void setBannerHook(BannerHook hook);
    static void setDesktopNotifier(DesktopNotifier notifier); // empty restores the default

    static std::filesystem::path storeFile();

private:
    std::vector<NotificationRequest> load() const; // mutex_ held
    base::Status store(const std::vector<NotificationRequest>& requests); // mutex_ held

    mutable std::mutex mutex_; // serialises every read-modify-write of the file
    std::shared_ptr<base::Timer> timer_;
};

} // namespace services

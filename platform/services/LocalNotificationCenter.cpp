#include "platform/services/LocalNotificationCenter.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/base/Timer.h"
#include "platform/services/detail/Files.h"
#include "platform/services/detail/Json.h"
#include "platform/services/detail/Process.h"

namespace services {

namespace {

    std::mutex gHookMutex;
    LocalNotificationCenter::BannerHook gBanner; // guarded by gHookMutex
    LocalNotificationCenter::DesktopNotifier gNotifier; // guarded by gHookMutex

    std::filesystem::path authorizationFile()
    {
        return base::Paths::preferences() / "LocalNotificationsAccess";
    }

    bool hasProgram(const std::string& name)
    {
        auto path = base::Paths::environment("PATH");
        size_t start = 0;
        while (start <= path.size()) {
            auto end = path.find(':', start);
            auto folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::error_code error;
            if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / name, error))
                return true;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return false;
    }

    void notifyDesktop(const NotificationContent& content)
    {
        static const bool available = hasProgram("notify-send");
        if (!available)
            return;
        // "--" ends the options, so a title starting with "-" is shown, not obeyed.
        (void)detail::spawnDetached({ "notify-send", "--app-name=Tallibo", "--", content.title, content.body });
    }

    nlohmann::json toJson(const NotificationRequest& request)
    {
        return { { "identifier", request.identifier }, { "title", request.content.title },
            { "body", request.content.body }, { "sound", request.content.sound },
            { "fireDate", request.fireDate.timeIntervalSince1970() } };
    }

} // namespace

LocalNotificationCenter& LocalNotificationCenter::current()
{
    static base::NoDestructor<LocalNotificationCenter> center;
    return *center;
}

std::filesystem::path LocalNotificationCenter::storeFile()
{
    return base::Paths::preferences() / "LocalNotifications.json";
}

NotificationAuthorization LocalNotificationCenter::authorizationStatus() const
{
    auto answer = detail::readFile(authorizationFile(), detail::kMaxAnswerFile);
    return answer && answer->starts_with("denied") ? NotificationAuthorization::Denied
                                                   : NotificationAuthorization::Authorized;
}

void LocalNotificationCenter::requestAuthorization(
    std::function<bool()> prompt, std::function<void(bool granted)> completion)
{
    bool granted = prompt ? prompt() : true;
    (void)detail::writeFile(authorizationFile(), granted ? "granted\n" : "denied\n");
    if (completion)
        completion(granted);
}

std::vector<NotificationRequest> LocalNotificationCenter::load() const
{
    std::vector<NotificationRequest> requests;
    auto text = detail::readFile(storeFile(), detail::kMaxNotificationsFile, detail::Refused::SetAside);
    if (!text)
        return requests;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) {
        base::Log::line(
            "The pending notifications in " + storeFile().string() + " could not be read; they are dropped");
        return requests;
    }
    for (const auto& entry : json) {
        if (!entry.is_object())
            continue;
        auto date = entry.find("fireDate");
        if (date == entry.end() || !date->is_number())
            continue;
        requests.push_back({ detail::stringField(entry, "identifier"),
            { detail::stringField(entry, "title"), detail::stringField(entry, "body"),
                detail::stringField(entry, "sound") },
            base::Date(date->get<double>()) });
    }
    return requests;
}

base::Status LocalNotificationCenter::store(const std::vector<NotificationRequest>& requests)
{
    auto json = nlohmann::json::array();
    for (const auto& request : requests)
        json.push_back(toJson(request));
    return detail::writeFile(storeFile(), json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

base::Status LocalNotificationCenter::add(const NotificationRequest& request)
{
    return add(std::vector<NotificationRequest> { request });
}

base::Status LocalNotificationCenter::add(const std::vector<NotificationRequest>& added)
{
    std::lock_guard lock(mutex_);
    auto requests = load();
    for (const auto& request : added) {
        std::erase_if(
            requests, [&](const NotificationRequest& pending) { return pending.identifier == request.identifier; });
        requests.push_back(request);
    }
    return store(requests);
}

void LocalNotificationCenter::removePendingNotificationRequests(const std::vector<std::string>& identifiers)
{
    std::lock_guard lock(mutex_);
    auto requests = load();
    auto removed = std::erase_if(requests, [&](const NotificationRequest& pending) {
        return std::find(identifiers.begin(), identifiers.end(), pending.identifier) != identifiers.end();
    });
    if (removed > 0)
        (void)store(requests);
}

void LocalNotificationCenter::removeAllPendingNotificationRequests()
{
    std::lock_guard lock(mutex_);
    (void)store({});
}

std::vector<NotificationRequest> LocalNotificationCenter::pendingNotificationRequests() const
{
    std::lock_guard lock(mutex_);
    auto requests = load();
    std::stable_sort(requests.begin(), requests.end(),
        [](const NotificationRequest& a, const NotificationRequest& b) { return a.fireDate < b.fireDate; });
    return requests;
}

std::vector<NotificationRequest> LocalNotificationCenter::deliverDueNotifications()
{
    std::vector<NotificationRequest> due;
    {
        std::lock_guard lock(mutex_);
        auto requests = load();
        auto now = base::Clock::now();
        auto notYet = std::stable_partition(requests.begin(), requests.end(),
            [&](const NotificationRequest& request) { return request.fireDate <= now; });
        if (notYet == requests.begin())
            return due;
        due.assign(requests.begin(), notYet);
        requests.erase(requests.begin(), notYet);
        if (auto status = store(requests); !status) {
            // Shown now but still on disk would show again at every start: better to wait.
            base::Log::line("Due notifications were not shown: " + status.message());
            return {};
        }
    }
    if (authorizationStatus() != NotificationAuthorization::Authorized)
        return {};
    for (const auto& request : due)
        present(request.content);
    return due;
}

void LocalNotificationCenter::present(const NotificationContent& content)
{
    BannerHook banner;
    DesktopNotifier notifier;
    {
        std::lock_guard lock(gHookMutex);
        banner = gBanner;
        notifier = gNotifier;
    }
    if (banner)
        banner(content);
    if (notifier)
        notifier(content);
    else
        notifyDesktop(content);
}

void LocalNotificationCenter::startDelivering(double interval)
{
    stopDelivering();
    timer_ = base::Timer::scheduled(interval, base::Timer::Repeats::Yes, [this] { deliverDueNotifications(); });
}

void LocalNotificationCenter::stopDelivering()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void LocalNotificationCenter::setBannerHook(BannerHook hook)
{
    std::lock_guard lock(gHookMutex);
    gBanner = std::move(hook);
}

void LocalNotificationCenter::setDesktopNotifier(DesktopNotifier notifier)
{
    std::lock_guard lock(gHookMutex);
    gNotifier = std::move(notifier);
}

} // namespace services

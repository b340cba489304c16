#include "platform/base/NotificationCenter.h"

#include <atomic>
#include <cassert>
#include <utility>

#include "platform/base/NoDestructor.h"

namespace base {

namespace {

    struct Observer {
        Observer(std::uint64_t id, NotificationCenter::Handler handler)
            : id(id)
            , handler(std::move(handler))
        {
        }
        const std::uint64_t id;
        const NotificationCenter::Handler handler;
        std::atomic<bool> active { true }; // cleared on removal, checked before each delivery
    };

} // namespace

// Shared between a center and its Observations, so that an Observation may outlive the center.
struct NotificationCenter::Observation::Registry {
    // Guarded by mutex.
    std::mutex mutex;
    std::map<std::string, std::vector<std::shared_ptr<Observer>>, std::less<>> observers;
    std::uint64_t nextId = 1;
};

NotificationCenter::Observation::Observation(std::weak_ptr<Registry> registry, std::string name, std::uint64_t id)
    : registry_(std::move(registry))
    , name_(std::move(name))
    , id_(id)
{
}

NotificationCenter::Observation::Observation(Observation&& other) noexcept
    : registry_(std::move(other.registry_))
    , name_(std::move(other.name_))
    , id_(std::exchange(other.id_, 0))
{
}

NotificationCenter::Observation& NotificationCenter::Observation::operator=(Observation&& other) noexcept
{
    if (this == &other)
        return *this;
    remove();
    registry_ = std::move(other.registry_);
    name_ = std::move(other.name_);
    id_ = std::exchange(other.id_, 0);
    return *this;
}

void NotificationCenter::Observation::remove()
{
    auto registry = registry_.lock();
    registry_.reset();
    if (!registry || id_ == 0)
        return;

    // Released after the lock, in case the handler owns something whose destructor posts.
    std::shared_ptr<Observer> removed;
    std::lock_guard lock(registry->mutex);
    auto found = registry->observers.find(name_);
    if (found == registry->observers.end())
        return;
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id != id_)
            continue;
        removed = *it;
        removed->active = false;
        list.erase(it);
        break;
    }
    if (list.empty())
        registry->observers.erase(found);
    id_ = 0;
}

bool NotificationCenter::Observation::isActive() const
{
    return id_ != 0 && !registry_.expired();
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static base::NoDestructor<NotificationCenter> center;
    return *center;
}

NotificationCenter::NotificationCenter()
    : registry_(std::make_shared<Observation::Registry>())
{
}

NotificationCenter::Observation NotificationCenter::addObserver(std::string name, Handler handler)
{
    assert(handler);
    std::lock_guard lock(registry_->mutex);
    auto id = registry_->nextId++;
    registry_->observers[name].push_back(std::make_shared<Observer>(id, std::move(handler)));
    return Observation(registry_, std::move(name), id);
}

void NotificationCenter::post(const Notification& notification)
{
    // Deliver to a copy of the list, so that handlers can change the real one; the copy also keeps
    // each handler alive while it runs, even if it removes itself.
    std::vector<std::shared_ptr<Observer>> observers;
    {
        std::lock_guard lock(registry_->mutex);
        auto found = registry_->observers.find(notification.name);
        if (found == registry_->observers.end())
            return;
        observers = found->second;
    }
    for (const auto& observer : observers) {
        if (observer->active)
            observer->handler(notification);
    }
}

void NotificationCenter::post(std::string name, std::any object, Value::Dictionary userInfo)
{
    post(Notification { std::move(name), std::move(object), std::move(userInfo) });
}

} // namespace base

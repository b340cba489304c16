#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace base {

// One notification: its name, the object it is about (often the sender; empty when none) and
// extra details.
struct Notification {
    std::string name;
    std::any object;
    Value::Dictionary userInfo;
};

// Broadcasts named notifications to whoever observes that name. Delivery is synchronous, on the
// thread that posts, to the observers registered when the post began, in the order they were
// added. Any thread; observers may add or remove observers, or post, from inside a delivery.
//
// addObserver() returns an Observation that removes the observer when it is destroyed, so an
// object that keeps its Observation as a member stops observing when it dies:
//
//   observation_ = base::NotificationCenter::defaultCenter().addObserver("AccountsChanged",
//       [this](const base::Notification&) { reload(); });
//
// Once removal has returned, no new delivery starts to that observer (one already running on
// another thread finishes).
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    // Removes its observer when destroyed or when remove() is called; movable, not copyable. It may
    // outlive its center.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        ~Observation() { remove(); }

        void remove();
        bool isActive() const; // until removed (or its center is gone)

    private:
        friend class NotificationCenter;
        struct Registry;
        Observation(std::weak_ptr<Registry> registry, std::string name, std::uint64_t id);

        std::weak_ptr<Registry> registry_;
        std::string name_;
        std::uint64_t id_ = 0;
    };

    // The program's shared center; never destroyed.
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Requires: `handler` is not empty.
    [[nodiscard]] Observation addObserver(std::string name, Handler handler);

    void post(const Notification& notification);
    void post(std::string name, std::any object = {}, Value::Dictionary userInfo = {});

private:
    std::shared_ptr<Observation::Registry> registry_;
};

} // namespace base

#include "store/StoreEvents.h"

#include <any>
#include <atomic>

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/Context.h"

#include "store/StoreContext.h"

namespace {

// Whether a post of the store's change waits on the main queue; later saves then ride on it.
std::atomic<bool> changePostWaiting { false };
std::atomic<std::uint64_t> savesAnnounced { 0 };

// Clears the flag when the waiting post is gone, run or thrown away unrun (tests empty the queue).
struct WaitingPost {
    ~WaitingPost() { changePostWaiting = false; }
};

void storeContextDidSave(const base::Notification& note)
{
    const auto* saved = std::any_cast<const data::Context*>(&note.object);
    auto context = StoreContext::get();
    if (!saved || !context || *saved != context.get())
        return; // another store: a backup being read, a test's own
    ++savesAnnounced;
    if (changePostWaiting.exchange(true))
        return;
    base::Dispatch::main().async([waiting = std::make_shared<WaitingPost>()] {
        // Cleared before the post: a save made by an observer gets a post of its own.
        changePostWaiting = false;
        base::NotificationCenter::defaultCenter().post(StoreEvents::kStoreDidChangeNotificationName);
    });
}

} // namespace

std::uint64_t StoreEvents::announcedSaves()
{
    return savesAnnounced;
}

void StoreEvents::announceStoreChanges()
{
    static base::Dispatch::OnceToken once;
    base::Dispatch::once(once, [] {
        // Lives as long as the program, like the center it is registered with.
        static auto observation = base::NotificationCenter::defaultCenter().addObserver(
            data::Context::kDidSaveNotification, storeContextDidSave);
    });
}

#pragma once

#include <cstdint>

// How the store tells the subsystems above it that something changed, without knowing them.
//
// Every save of the store's context (StoreContext) that changes rows (a transaction saved or
// deleted, a recurring catch-up, a restore, any other edit) is announced by one post of
// kStoreDidChangeNotificationName on base::NotificationCenter::defaultCenter(), on the main
// thread, soon after the save; saves close together (the slices of a catch-up) give one post.
// Screens that show store figures redraw on it. It is the one way a change of the store travels:
// state kept from the store beside the screens (the recent-transactions snapshots) compares the
// count of announced saves with the count it was made at. Any thread.
class StoreEvents {
public:
    static constexpr const char* kStoreDidChangeNotificationName = "StoreDidChangeNotification";

    // From now on, saves of the store's context are announced (see above). StoreContext::set
    // calls it; calls after the first do nothing.
    static void announceStoreChanges();

    // How many saves of the store's context have been announced so far. It moves on the saving
    // thread as the save's notification is delivered, before the post for it is made, so that
    // whatever the post redraws sees the new count.
    static std::uint64_t announcedSaves();
};

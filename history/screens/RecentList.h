#pragma once

#include <memory>
#include <string>
#include <vector>

#include "history/HistoryRow.h"
#include "interface/ScreenRefresher.h"

class AppFrame;

// What the two recent lists (the phone's, opened from Home, and the tablet's side-menu screen)
// share: their title, the rows they show, read from the default account's recent-transactions
// snapshot, the refresh that keeps them in step with the store, and the words of an empty list.
// Main thread.
namespace recentlist {

// "Recent", localised.
std::string title();

// "No Recent Transactions available", localised.
std::string emptyListText();

// The rows of the frame's default account's snapshot, newest first; none without a frame, a
// default account or a snapshot.
std::vector<HistoryRow> defaultAccountRows(const std::weak_ptr<AppFrame>& root);

// A refresher for `screen`: when the store changes, the screen loads its rows again (its `load`),
// at once while it is in view and as it comes back otherwise. The snapshot follows the store by
// itself (RecentTransactionControl::followTheStore) and is current when the change reaches the
// screen. Nothing once the screen is gone.
template <typename Screen> ScreenRefresher followStore(const std::shared_ptr<Screen>& screen, void (Screen::*load)())
{
    std::weak_ptr<Screen> weak = screen;
    return ScreenRefresher(screen, [weak, load] {
        if (auto owner = weak.lock())
            ((*owner).*load)();
    });
}

} // namespace recentlist

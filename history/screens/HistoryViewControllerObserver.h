#pragma once

// Told by a transaction row when its delete button is tapped, with the row the cell was last
// tagged for. The History screen and the recent-transactions screen implement it.
class HistoryViewControllerObserver {
public:
    virtual ~HistoryViewControllerObserver() = default;
    virtual void didDeleteBtnTapped(int row) = 0;
};

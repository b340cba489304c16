#pragma once

// Told which kind of period was chosen in the History filter popup (0 day, 1 week, 2 month,
// 3 year, 4 all).
class HistoryFilterViewDelegate {
public:
    virtual ~HistoryFilterViewDelegate() = default;
    virtual void didFilterTypeSelected(int filterType) = 0;
};

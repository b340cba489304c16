#pragma once

// Told which kind of period was chosen in the dashboard's period popup (0 day, 1 month, 2 year).
class AccountTableFilterViewDelegate {
public:
    virtual ~AccountTableFilterViewDelegate() = default;
    virtual void didFilterTypeSelected(int filterType) = 0;
};

#pragma once

#include "platform/base/Date.h"

// Told by the dashboard's panel when the user stepped to another period or chose another kind.
class DashboardTableViewDelegate {
public:
    virtual ~DashboardTableViewDelegate() = default;
    virtual void didDateChanged(base::Date date) = 0;
    virtual void didFilterTypeSelected(int filterType) = 0;
};

#pragma once

#include <memory>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/NumberFormatter.h"

#include "store/HomeViewData.h"

namespace ui {
class ViewController;
}

// Opens the full list behind one of the dashboard's short tables (the top categories when
// `isCategory`, else the top expenses) over the given controller. The app frame installs the one
// opener at launch with DashboardTableView::setTopListOpener. Main thread.
class DashboardTopListOpener {
public:
    virtual ~DashboardTopListOpener() = default;
    virtual void openTopList(ui::ViewController& over, bool isCategory, base::Date date, int filterType,
        const std::shared_ptr<base::NumberFormatter>& formatter, const std::vector<HomeViewData>& list)
        = 0;
};

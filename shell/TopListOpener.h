#pragma once

#include "history/screens/DashboardTopListOpener.h"

// Opens the dashboard's full top lists in the reports' top-categories popup, over the whole view
// of the controller the dashboard names. Installed by the root controller at launch. Main thread.
class TopListOpener : public DashboardTopListOpener {
public:
    void openTopList(ui::ViewController& over, bool isCategory, base::Date date, int filterType,
        const std::shared_ptr<base::NumberFormatter>& formatter, const std::vector<HomeViewData>& list) override;
};

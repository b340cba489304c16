#include "shell/TopListOpener.h"

#include "platform/ui/ViewController.h"
#include "reports/TopExpenseCategoriesView.h"

void TopListOpener::openTopList(ui::ViewController& over, bool isCategory, base::Date date, int filterType,
    const std::shared_ptr<base::NumberFormatter>& formatter, const std::vector<HomeViewData>& list)
{
    const auto& view = over.view();
    if (!view)
        return;
    auto popup = TopExpenseCategoriesView::make({ { 0, 0 }, view->bounds().size }, isCategory, date, filterType);
    popup->setAmountFormatter(formatter);
    popup->loadView(list);
    view->addSubview(popup);
}

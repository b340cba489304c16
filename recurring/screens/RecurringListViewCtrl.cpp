#include "recurring/screens/RecurringListViewCtrl.h"

void RecurringListViewCtrl::backButtonTapped()
{
    RecurringScreenStyle::popBack(*this);
}

void RecurringListViewCtrl::loadList(const std::string& title, RecurringScreenStyle::TableWidth width)
{
    std::weak_ptr<RecurringListViewCtrl> weak = std::static_pointer_cast<RecurringListViewCtrl>(sharedController());
    RecurringScreenStyle::dressScreen(*this, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
    setTitle(title);
    auto self = weak.lock();
    tableView_ = RecurringScreenStyle::addTable(*this, width, self, self);
}

#include "recurring/screens/RecurringListViewCtrl.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"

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

std::string RecurringListViewCtrl::amountText(const data::Object& item) const
{
    auto root = rootViewCtrl_.lock();
    auto formatter = root ? root->amountFormatter() : nullptr;
    auto amount = item.decimal("amount");
    return AmountFormatter::amountText(formatter.get(), amount);
}

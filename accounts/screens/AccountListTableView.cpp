#include "accounts/screens/AccountListTableView.h"

namespace {

// Room below the last row for the screen's round add button.
constexpr double kBottomInset = 100;

} // namespace

AccountListTableView::AccountListTableView(const ui::Rect& frame)
    : ui::View(frame)
{
}

int AccountListTableView::numberOfRowsInSection(ui::TableView&, int)
{
    return int(accounts_.size());
}

void AccountListTableView::addTable(const std::string& accessibilityId, double estimatedRowHeight)
{
    table_ = std::make_shared<ui::TableView>(ui::Rect { { 0, 0 }, bounds().size });
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setContentInset({ 0, 0, kBottomInset, 0 });
    table_->setRowHeight(ui::TableView::kAutomaticDimension);
    table_->setEstimatedRowHeight(estimatedRowHeight);
    table_->setAccessibilityIdentifier(accessibilityId);
    auto self = std::static_pointer_cast<AccountListTableView>(sharedView());
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(table_);
    setBackgroundColor(ui::Color::clear());
}

void AccountListTableView::layoutSubviews()
{
    if (table_)
        table_->setFrame({ { 0, 0 }, bounds().size });
}

#include "backup/screens/SelectTransactionView.h"

#include <array>

#include "platform/base/Localization.h"

namespace {

const std::array<const char*, 3> kTransactionList { "All", "Income", "Expense" };

} // namespace

std::shared_ptr<SelectTransactionView> SelectTransactionView::create(
    const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& transactionType)
{
    auto view = std::make_shared<SelectTransactionView>(frame, rectFrame, transactionType);
    view->setColors();
    view->openInAnimation();
    return view;
}

SelectTransactionView::SelectTransactionView(
    const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& transactionType)
    : ExportChooserView(frame, rectFrame, "SelectTransactionView", base::L("Select Transactions"))
    , selectedTransaction_(kTransactionList[0])
{
    for (const char* type : kTransactionList)
        if (transactionType == type)
            selectedTransaction_ = type;
}

int SelectTransactionView::rowCount() const
{
    return int(kTransactionList.size());
}

std::string SelectTransactionView::rowText(int row) const
{
    return base::L(kTransactionList[std::size_t(row)]);
}

bool SelectTransactionView::isRowChosen(int row) const
{
    return selectedTransaction_ == kTransactionList[std::size_t(row)];
}

void SelectTransactionView::didTapRow(int row)
{
    selectedTransaction_ = kTransactionList[std::size_t(row)];
    if (auto delegate = delegate_.lock())
        delegate->didSelectTransaction(selectedTransaction_);
    reloadData();
    closeSoon();
}

void SelectTransactionView::doneButtonTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->didSelectTransaction(selectedTransaction_);
    closeInAnimation();
}

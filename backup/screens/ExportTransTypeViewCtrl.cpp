#include "backup/screens/ExportTransTypeViewCtrl.h"

#include <array>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"

namespace {

const std::array<const char*, 3> kTypeRowText { "All", "Income", "Expense" };

} // namespace

ExportTransTypeViewCtrl::ExportTransTypeViewCtrl(ui::TableViewStyle style)
    : ExportListScreen(base::L("Select Transactions"), style)
{
}

std::string ExportTransTypeViewCtrl::rowText(int row) const
{
    return base::L(kTypeRowText.at(std::size_t(row)));
}

bool ExportTransTypeViewCtrl::isRowTicked(int row) const
{
    return selectedTransactionType_ == kTypeRowText.at(std::size_t(row));
}

void ExportTransTypeViewCtrl::didTapRow(int row)
{
    selectedTransactionType_ = kTypeRowText.at(std::size_t(row));
    base::trace("Selected Trans " + selectedTransactionType_);
    reloadData();
}

void ExportTransTypeViewCtrl::viewWillDisappear(bool)
{
    if (auto delegate = delegate_.lock())
        delegate->selectedTransactionType(selectedTransactionType_);
}

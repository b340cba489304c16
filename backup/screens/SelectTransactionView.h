#pragma once

#include <memory>
#include <string>

#include "backup/screens/ExportChooserView.h"
#include "backup/screens/SelectTransactionViewDelegate.h"

// Chooses the transactions an export covers: "All", "Income" or "Expense". It opens on the type
// its opener holds, so Done without a tap keeps that type.
class SelectTransactionView : public ExportChooserView {
public:
    static std::shared_ptr<SelectTransactionView> create(
        const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& transactionType);
    SelectTransactionView(const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& transactionType);

    void setDelegate_(std::weak_ptr<SelectTransactionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void doneButtonTapped() override;

    const std::string& selectedTransaction() const { return selectedTransaction_; }

protected:
    int rowCount() const override;
    std::string rowText(int row) const override;
    bool isRowChosen(int row) const override;
    void didTapRow(int row) override;

private:
    std::string selectedTransaction_;
    std::weak_ptr<SelectTransactionViewDelegate> delegate_;
};

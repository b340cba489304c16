#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/ui/View.h"

#include "backup/screens/SelectExportAccountListDelegate.h"
#include "backup/screens/SelectPeriodViewDelegate.h"
#include "backup/screens/SelectTransactionViewDelegate.h"
#include "interface/AppFrame.h"

namespace ui {
class Button;
class Label;
class ViewController;
}
class LoaderView;
struct ExportCard;

// The card the two export popups (e-mail and spreadsheet upload) share: a title bar with Cancel,
// the rows "Account", "Period" and "Transaction Type", each opening its chooser, a line of text and
// a green send button. It keeps the choices (starting on the frame's default account, "This Month"
// and all transactions) and writes the CSV export for them away from the main thread, so the
// window keeps drawing. What the send button does, and how the card opens and closes, belong to
// the popup. Main thread.
class ExportPopupView : public ui::View,
                        public SelectExportAccountListDelegate,
                        public SelectPeriodViewDelegate,
                        public SelectTransactionViewDelegate {
public:
    // A modal key scope while it shows: Enter is sendButtonTapped, Escape is cancelButtonTapped.
    bool performDefaultAction() override
    {
        sendButtonTapped();
        return true;
    }
    bool performCancelAction() override
    {
        cancelButtonTapped();
        return true;
    }
    void setColors();
    void updateView();
    void cancelButtonTapped();
    virtual void openInAnimation() = 0;
    virtual void closeInAnimation() = 0;
    bool isClosing() const { return closing_; }
    // Whether an export runs now.
    bool isExporting() const { return exporting_; }

    void showAccountView(int row);
    void showSelectPeriodView(int row);
    void showTransactionView(int row);

    void didSelectAccount(const std::shared_ptr<AccountRecord>& account) override;
    void didSelectAllAccount() override;
    void didSelectePeriodType(const std::string& period) override;
    void didSelectPeriodRangeWithStartDate(base::Date startDate, base::Date endDate) override;
    void didSelectTransaction(const std::string& transactionType) override;

    // The row values as shown.
    std::vector<std::string> rowValues() const;
    bool isAllAccountSelected() const { return isAllAccountSelected_; }
    const std::string& selectedPeriod() const { return selectedPeriod_; }
    const std::string& selectedTransactionType() const { return selectedTransactionType_; }

protected:
    struct Texts {
        std::string title; // the title bar
        std::string detail; // the line above the send button
        std::string send; // the send button
        std::string identifier; // the prefix of the accessibility identifiers
    };

    ExportPopupView(
        const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr, const Texts& texts);

    // The send button's action.
    virtual void sendButtonTapped() = 0;

    // Writes the CSV export of the choices on a background thread, reads the written file back
    // whole, and calls `done` on the main thread with the outcome and the file's bytes (empty on
    // failure). The spinner turns meanwhile; it is the caller's to hide. Does nothing while an
    // export runs or the popup closes.
    void generateCSV(std::function<void(const base::Status&, std::string data)> done);

    void layoutSubviews() override;
    void showMessage(const std::string& message);
    ui::ViewController* currentTopViewController() const;

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<LoaderView> loaderView_;
    ui::Rect rectFrame_;
    bool closing_ = false;

private:
    // The card's parts, as its fields hold them.
    ExportCard card() const;
    void reloadData();
    std::vector<std::shared_ptr<AccountRecord>> exportedAccounts() const;
    ui::Rect chooserRect(int row) const;

    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Label> uploadDetailLbl_;
    std::shared_ptr<ui::Button> sendBtn_;
    std::shared_ptr<ui::View> tableView_;
    std::vector<std::shared_ptr<ui::Button>> rows_;
    std::string identifier_;
    double bottomMargin_ = 0;
    std::vector<std::string> titleArr_;
    bool isAllAccountSelected_ = false;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::string selectedPeriod_ = "This Month";
    std::optional<base::Date> selectedStartDate_;
    std::optional<base::Date> selectedEndDate_;
    std::string selectedTransactionType_ = "All";
    bool isCustomRange_ = false;
    bool exporting_ = false;
};

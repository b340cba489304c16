#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/screens/SelectExportAccountListDelegate.h"
#include "backup/screens/SelectPeriodViewDelegate.h"
#include "backup/screens/SelectTransactionViewDelegate.h"
#include "interface/AppFrame.h"
#include "interface/VXMailViewControllerDelegate.h"
#include "platform/base/Status.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
class ViewController;
}
class LoaderView;
class ReportContainerView;
namespace ui {
class Image;
}

// The "Email Transactions" popup: a card over the whole window with the rows "Account",
// "Period" and "Transaction Type", each opening its chooser, and a send button. Sending writes
// the CSV export for the choices (away from the main thread, the spinner turning meanwhile) and
// opens the mail composer with "Tallibo.csv" attached as text/csv. When the file cannot be
// written or read back, the popup says so and sends nothing: no earlier export goes out in its
// place. A sent message closes the popup; a cancelled or failed one leaves it open.
// Starts on the frame's default account, "This Month" and all transactions. Main thread; made
// with create(), then added to the window by its opener.
class EmailTransactionView : public ui::View,
                             public SelectExportAccountListDelegate,
                             public SelectPeriodViewDelegate,
                             public SelectTransactionViewDelegate,
                             public VXMailViewControllerDelegate {
public:
    static std::shared_ptr<EmailTransactionView> create(
        const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr);
    EmailTransactionView(const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr);

    // Keeps a hidden copy of the tapped menu row, with its icon and title, at the row's place.
    void setTableCellImage(std::shared_ptr<ui::Image> image, const std::string& textLabel);
    const std::shared_ptr<ReportContainerView>& reportContView() const { return reportContView_; }
    void setColors();
    void updateView();
    void cancelButtonTapped();
    void emailTransactionButtonTapped();
    void exportCSV();
    void openInAnimation();
    void closeInAnimation();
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
    void didSendEmailSuccessfully() override;
    void didEmailCancelled() override;

    // The row values as shown.
    std::vector<std::string> rowValues() const;
    bool isAllAccountSelected() const { return isAllAccountSelected_; }
    const std::string& selectedPeriod() const { return selectedPeriod_; }
    const std::string& selectedTransactionType() const { return selectedTransactionType_; }

    // The subject of the message for `today`: "Tallibo Transactions - dd/MMM/yyyy".
    static std::string subjectForDate(base::Date today);

protected:
    void layoutSubviews() override;

private:
    void reloadData();
    std::vector<std::shared_ptr<AccountRecord>> exportedAccounts() const;
    void exportFinished(const base::Status& status);
    void showMessage(const std::string& message);
    ui::ViewController* currentTopViewController() const;
    ui::Rect chooserRect(int row) const;

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<LoaderView> loaderView_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Label> uploadDetailLbl_;
    std::shared_ptr<ui::Button> sendBtn_;
    std::shared_ptr<ui::View> tableView_;
    std::vector<std::shared_ptr<ui::Button>> rows_;
    ui::Rect rectFrame_;
    double bottomMargin_ = 0;
    std::vector<std::string> titleArr_;
    std::shared_ptr<ReportContainerView> reportContView_;
    bool isAllAccountSelected_ = false;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::string selectedPeriod_ = "This Month";
    std::optional<base::Date> selectedStartDate_;
    std::optional<base::Date> selectedEndDate_;
    std::string selectedTransactionType_ = "All";
    bool isCustomRange_ = false;
    bool exporting_ = false;
    bool closing_ = false;
};

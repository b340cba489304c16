#pragma once

#include <memory>
#include <string>

#include "backup/screens/ExportPopupView.h"
#include "interface/VXMailViewControllerDelegate.h"

class ReportContainerView;
namespace ui {
class Image;
}

// The "Email Transactions" popup: the export card over the whole window, growing from the tapped
// menu row. Sending writes the CSV export for the choices (away from the main thread, the spinner
// turning meanwhile) and opens the mail composer with "Tallibo.csv" attached as text/csv. When the
// file cannot be written or read back, the popup says so and sends nothing: no earlier export goes
// out in its place. A sent message closes the popup; a cancelled or failed one leaves it open.
// Main thread; made with create(), then added to the window by its opener.
class EmailTransactionView : public ExportPopupView, public VXMailViewControllerDelegate {
public:
    static std::shared_ptr<EmailTransactionView> create(
        const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr);
    EmailTransactionView(const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr);

    // Keeps a hidden copy of the tapped menu row, with its icon and title, at the row's place.
    void setTableCellImage(std::shared_ptr<ui::Image> image, const std::string& textLabel);
    const std::shared_ptr<ReportContainerView>& reportContView() const { return reportContView_; }

    void emailTransactionButtonTapped();
    void exportCSV();
    void openInAnimation() override;
    void closeInAnimation() override;

    void didSendEmailSuccessfully() override;
    void didEmailCancelled() override;

    // The subject of the message for `today`: "Tallibo Transactions - dd/MMM/yyyy".
    static std::string subjectForDate(base::Date today);

protected:
    void sendButtonTapped() override { emailTransactionButtonTapped(); }

private:
    void exportFinished(const base::Status& status, std::string data);

    std::shared_ptr<ReportContainerView> reportContView_;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/MailComposer.h"
#include "platform/ui/ViewController.h"

#include "interface/VXMailViewControllerDelegate.h"

namespace ui {
class Label;
class TextField;
}

// The mail composer of the app: recipients (editable), subject, plain-text body and the
// attachments the caller adds through composer(), with Cancel and Send in its navigation bar and a
// themed title. Send hands the message to the mail service (the configured sendmail command, or
// the outbox folder) on a thread of the global queue, so that the window never waits for the mail
// program or the disk; once that answers, the composer tells the delegate and closes; a message
// that was not sent (failed, or kept in the outbox) is also told to the user in an alert that says
// why and names the saved file. Cancel does nothing while a message is on its way. Wrap it in a
// navigation controller and present it. Main thread; made with std::make_shared.
class VXMailViewController : public ui::ViewController {
public:
    VXMailViewController(const std::string& subject, const std::string& emailText, const std::string& title,
        const std::vector<std::string>& toAddress);

    static bool canSendMail() { return services::MailComposer::canSendMail(); }

    void setMailDelegate_(std::weak_ptr<VXMailViewControllerDelegate> delegate) { mailDelegate_ = std::move(delegate); }
    services::MailComposer& composer() { return composer_; }
    // Whether the composer shows in the dark style (a dark theme was chosen when it was made).
    bool usesDarkStyle() const { return darkStyle_; }

    void viewDidLoad() override;
    // The composer opens on its recipients, as a mail program's does.
    ui::View* initiallyFocusedView() override;
    // Sends the message with the recipients as edited; the outcome comes later, on the main thread.
    void sendTapped();
    // Whether a message is on its way.
    bool isSending() const { return sending_; }
    void cancelTapped();
    // The end of the composition: tells the delegate by the result and closes the composer.
    void mailComposeControllerDidFinishWithResult(services::MailComposeResult result);

private:
    // Logs how a message ended, without its addresses or the user's folders.
    static void logOutcome(const services::MailOutcome& outcome);
    // Tells the user of a message that was not sent: why, and where it was kept.
    static void tellOfMessageNotSent(const services::MailOutcome& outcome);

    services::MailComposer composer_;
    std::weak_ptr<VXMailViewControllerDelegate> mailDelegate_;
    std::string body_;
    bool darkStyle_ = false;
    bool sending_ = false;
    std::shared_ptr<ui::TextField> toField_;
    std::shared_ptr<ui::Label> subjectLabel_;
    std::shared_ptr<ui::Label> bodyLabel_;
};

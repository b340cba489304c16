#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Status.h"

namespace services {

struct MailAttachment {
    std::string data; // the bytes, as they are
    // e.g. "text/csv"; anything not of the form type/subtype is sent as application/octet-stream. A
    // text type is sent with charset=utf-8: `data` of a text type is UTF-8.
    std::string mimeType;
    std::string fileName; // shown to the recipient; only its last path component is used
};

// How a message ended. HandedOver: the desktop's mail program has it, and the user sends it there.
enum class MailComposeResult { Sent, Saved, Cancelled, Failed, HandedOver };

struct MailOutcome {
    MailComposeResult result = MailComposeResult::Failed;
    std::string message; // what happened, in plain words, to show or log
    std::filesystem::path savedFile; // the .eml file when the result is Saved
};

// A mail message being composed: recipients, subject, plain-text body and attachments. send()
// delivers it the first way that works:
// 1. When ServiceSettings::SendmailCommand is set, it builds an RFC 5322 MIME message and hands it
//    to that sendmail-compatible command (message on standard input, recipients as arguments
//    after "--", run without a shell). A message without a recipient yet goes to the outbox.
// 2. Otherwise the user's own mail program composes it: "xdg-email" gets the recipients, subject,
//    body and attachments (the attachments written to a private folder under "Outbox/" first).
// 3. When xdg-email is missing or fails, the message is saved as an ".eml" file in "Outbox/", and
//    the result says so and names the file and the folder.
// The sender is ServiceSettings::MailFromAddress when that is an address, else "tallibo@localhost".
// One thread at a time; send() blocks until the command has finished.
class MailComposer {
public:
    // Whether a message can be composed: always, since send() ends with the outbox at worst.
    static bool canSendMail();

    // The program that hands a message to the desktop's mail program: "xdg-email", looked up in
    // PATH. Tests replace it; an empty text restores it.
    static void setMailProgram(std::string program);

    void setToRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    void setMessageBody(std::string body) { body_ = std::move(body); }
    void addAttachmentData(std::string data, std::string mimeType, std::string fileName);

    const std::vector<std::string>& toRecipients() const { return recipients_; }
    const std::string& subject() const { return subject_; }
    const std::vector<MailAttachment>& attachments() const { return attachments_; }

    // The whole message, lines ending in CRLF. Header texts are encoded where they are not plain
    // ASCII, and line breaks in them are dropped, so no text can add a header of its own. Headers
    // are folded to lines of at most 76 characters where they have room to break.
    std::string mimeMessage() const;

    MailOutcome send() const;
    // The user closed the composer without sending.
    static MailOutcome cancel() { return { MailComposeResult::Cancelled, "The message was not sent", {} }; }

private:
    // How long send() waits to see whether xdg-email fails, in seconds; one that is still running
    // then has handed the message on.
    static constexpr double kMailProgramWait = 3;

    base::Status handToMailProgram() const;

    std::vector<std::string> recipients_;
    std::string subject_;
    std::string body_;
    std::vector<MailAttachment> attachments_;
};

} // namespace services

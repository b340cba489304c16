#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace services {

struct MailAttachment {
    std::string data; // the bytes, as they are
    std::string mimeType; // e.g. "text/csv"; anything not of the form type/subtype is sent as application/octet-stream
    std::string fileName; // shown to the recipient; only its last path component is used
};

enum class MailComposeResult { Sent, Saved, Cancelled, Failed };

struct MailOutcome {
    MailComposeResult result = MailComposeResult::Failed;
    std::string message; // what happened, in plain words, to show or log
    std::filesystem::path savedFile; // the .eml file when the result is Saved
};

// A mail message being composed: recipients, subject, plain-text body and attachments. send()
// builds an RFC 5322 MIME message and hands it to the sendmail-compatible command of
// ServiceSettings::SendmailCommand (message on standard input, recipients as arguments after "--",
// run without a shell). When no command is set, or the message has no recipient yet, it is saved
// as an ".eml" file in "Outbox/" for the user's mail program, and the result says so and names
// the file. The sender is ServiceSettings::MailFromAddress when that is an address, else
// "tallibo@localhost".
// One thread at a time; send() blocks until the command has finished.
class MailComposer {
public:
    // Whether mail can leave this machine: a mail command is configured. Without one, send()
    // still saves the message in the outbox, and callers that ask first tell the user to set one up.
    static bool canSendMail();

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
    std::vector<std::string> recipients_;
    std::string subject_;
    std::string body_;
    std::vector<MailAttachment> attachments_;
};

} // namespace services

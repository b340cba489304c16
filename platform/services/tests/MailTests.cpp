#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include "platform/base/Paths.h"
#include "platform/services/MailComposer.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/Files.h"

using namespace services;

namespace {

// A deliberately small MIME reader, written apart from the composer: headers of the message, and
// each part of its multipart body with its headers and decoded bytes.
struct Part {
    std::map<std::string, std::string> headers;
    std::string bytes;
};

struct Parsed {
    std::map<std::string, std::string> headers;
    std::vector<Part> parts;
};

std::map<std::string, std::string> readHeaders(const std::string& block)
{
    std::map<std::string, std::string> headers;
    size_t at = 0;
    while (at < block.size()) {
        auto end = block.find("\r\n", at);
        auto line = block.substr(at, end - at);
        auto colon = line.find(": ");
        if (colon != std::string::npos)
            headers[line.substr(0, colon)] = line.substr(colon + 2);
        at = end == std::string::npos ? block.size() : end + 2;
    }
    return headers;
}

std::string decodeBase64(const std::string& text)
{
    std::string bytes(text.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
            "\r\n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return "<not base64>";
    bytes.resize(length);
    return bytes;
}

Parsed parse(const std::string& message)
{
    Parsed parsed;
    auto headerEnd = message.find("\r\n\r\n");
    parsed.headers = readHeaders(message.substr(0, headerEnd + 2));
    auto type = parsed.headers["Content-Type"];
    auto boundary = "--" + type.substr(type.find("boundary=\"") + 10);
    boundary.pop_back(); // the closing quote
    size_t at = message.find(boundary, headerEnd);
    while (at != std::string::npos && message.compare(at + boundary.size(), 2, "--") != 0) {
        auto start = at + boundary.size() + 2;
        auto partHeaderEnd = message.find("\r\n\r\n", start);
        auto next = message.find(boundary, partHeaderEnd);
        Part part;
        part.headers = readHeaders(message.substr(start, partHeaderEnd + 2 - start));
        part.bytes = decodeBase64(message.substr(partHeaderEnd + 4, next - partHeaderEnd - 4));
        parsed.parts.push_back(part);
        at = next;
    }
    return parsed;
}

MailComposer backupMail()
{
    MailComposer mail;
    mail.setToRecipients({ "ana@example.com" });
    mail.setSubject("Tallibo Backup");
    mail.setMessageBody("To Restore All transactions in this backup file: \n\n 1. Open this email");
    std::string archive("PK\x03\x04\x00\x01\xff\xfe\r\n.\r\nFrom x\r\n", 20);
    mail.addAttachmentData(archive, "application/tallibobackup", "Tallibo.tbk");
    return mail;
}

class Mail : public ::testing::Test {
protected:
    void TearDown() override { ServiceSettings::reset(); }

    // A stand-in for sendmail: keeps its arguments and the message it reads, exits with `status`.
    std::string fakeSendmail(int status)
    {
        auto script = base::Paths::home() / "fake-sendmail";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.arguments\"\ncat > \"$0.message\"\nexit "
                              << status << "\n";
        ::chmod(script.c_str(), 0700);
        return script.string();
    }
};

} // namespace

TEST_F(Mail, MessageParsesWithAttachmentIntact)
{
    auto mail = backupMail();
    mail.addAttachmentData("Date,Amount\n2026-01-15,12.50\n", "text/csv", "Tallibo.csv");
    auto parsed = parse(mail.mimeMessage());
    EXPECT_EQ(parsed.headers["To"], "ana@example.com");
    EXPECT_EQ(parsed.headers["Subject"], "Tallibo Backup");
    EXPECT_EQ(parsed.headers["MIME-Version"], "1.0");
    EXPECT_EQ(parsed.headers["Date"], "Thu, 15 Jan 2026 12:00:00 +0000");
    EXPECT_TRUE(parsed.headers.count("From") && parsed.headers.count("Message-ID"));
    ASSERT_EQ(parsed.parts.size(), 3u);
    EXPECT_EQ(parsed.parts[0].headers["Content-Type"], "text/plain; charset=UTF-8");
    EXPECT_EQ(parsed.parts[0].bytes, "To Restore All transactions in this backup file: \n\n 1. Open this email");
    EXPECT_EQ(parsed.parts[1].headers["Content-Type"], "application/tallibobackup; name=\"Tallibo.tbk\"");
    EXPECT_EQ(parsed.parts[1].headers["Content-Disposition"], "attachment; filename=\"Tallibo.tbk\"");
    EXPECT_EQ(parsed.parts[1].bytes, std::string("PK\x03\x04\x00\x01\xff\xfe\r\n.\r\nFrom x\r\n", 20));
    EXPECT_EQ(parsed.parts[2].headers["Content-Type"], "text/csv; name=\"Tallibo.csv\"");
    EXPECT_EQ(parsed.parts[2].bytes, "Date,Amount\n2026-01-15,12.50\n");
}

TEST_F(Mail, HeaderTextsCannotAddHeaders)
{
    MailComposer mail;
    mail.setToRecipients({ "ana@example.com" });
    mail.setSubject("Backup\r\nBcc: thief@example.com");
    mail.addAttachmentData("x", "text/csv\r\nX-Evil: 1", "../../etc/\"passwd\"\r\nX-Evil: 2");
    auto message = mail.mimeMessage();
    EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(message.find("\r\nX-Evil"), std::string::npos);
    auto parsed = parse(message);
    EXPECT_EQ(parsed.headers["Subject"], "Backup  Bcc: thief@example.com");
    ASSERT_EQ(parsed.parts.size(), 2u);
    EXPECT_TRUE(parsed.parts[1].headers["Content-Type"].starts_with("application/octet-stream; name*=UTF-8''"))
        << parsed.parts[1].headers["Content-Type"];
    EXPECT_EQ(parsed.parts[1].headers["Content-Type"].find('/', 30), std::string::npos)
        << "no folders in the file name";

    // Non-ASCII subjects travel as encoded words that decode to the same text.
    mail.setSubject("Sauvegarde des dépenses — janvier, février et mars 2026");
    auto subject = parse(mail.mimeMessage()).headers["Subject"];
    std::string decoded;
    for (size_t at = subject.find("=?UTF-8?B?"); at != std::string::npos; at = subject.find("=?UTF-8?B?", at + 1)) {
        auto end = subject.find("?=", at + 10);
        EXPECT_LE(end + 2 - at, 75u);
        decoded += decodeBase64(subject.substr(at + 10, end - at - 10));
    }
    EXPECT_EQ(decoded, "Sauvegarde des dépenses — janvier, février et mars 2026");
}

TEST_F(Mail, WithoutCommandTheMessageLandsInTheOutbox)
{
    auto outcome = backupMail().send();
    EXPECT_EQ(outcome.result, MailComposeResult::Saved);
    EXPECT_EQ(outcome.savedFile.parent_path(), base::Paths::outbox());
    EXPECT_EQ(outcome.savedFile.extension(), ".eml");
    EXPECT_NE(outcome.message.find(outcome.savedFile.string()), std::string::npos);
    auto saved = detail::readFile(outcome.savedFile);
    ASSERT_TRUE(saved);
    EXPECT_EQ(parse(*saved).parts.size(), 2u);

    // A message without a recipient is saved too, even with a command: the command could not send it.
    ServiceSettings::set(ServiceSettings::Setting::SendmailCommand, fakeSendmail(0));
    MailComposer noRecipient = backupMail();
    noRecipient.setToRecipients({});
    EXPECT_EQ(noRecipient.send().result, MailComposeResult::Saved);
}

TEST_F(Mail, CommandGetsTheMessageAndItsAnswerIsReported)
{
    auto script = fakeSendmail(0);
    ServiceSettings::set(ServiceSettings::Setting::SendmailCommand, script + " -i");
    auto mail = backupMail();
    auto outcome = mail.send();
    EXPECT_EQ(outcome.result, MailComposeResult::Sent) << outcome.message;
    EXPECT_EQ(detail::readFile(script + ".arguments"), "-i\n--\nana@example.com\n");
    auto delivered = detail::readFile(script + ".message");
    ASSERT_TRUE(delivered);
    EXPECT_EQ(parse(*delivered).parts[1].bytes, std::string("PK\x03\x04\x00\x01\xff\xfe\r\n.\r\nFrom x\r\n", 20));

    struct Case {
        const char* name;
        std::string command;
        std::vector<std::string> recipients;
    } failures[] = {
        { "the command fails", fakeSendmail(75), { "ana@example.com" } },
        { "the command does not exist", "/nonexistent/sendmail", { "ana@example.com" } },
        { "a recipient that would be an option", script, { "-oQ/tmp/x" } },
        { "a recipient with a line break", script, { "ana@example.com\r\nBcc: x@y.z" } },
    };
    for (const auto& c : failures) {
        ServiceSettings::set(ServiceSettings::Setting::SendmailCommand, c.command);
        auto failing = backupMail();
        failing.setToRecipients(c.recipients);
        EXPECT_EQ(failing.send().result, MailComposeResult::Failed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(base::Paths::outbox())) << "a failed send is not reported as saved";
}

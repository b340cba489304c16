#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include "platform/base/Paths.h"
#include "platform/services/MailComposer.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/Files.h"

namespace {

using services::MailComposer;
using services::MailComposeResult;
using services::ServiceSettings;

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

// Folded lines (those that start with a space or tab) continue the header before them.
std::map<std::string, std::string> readHeaders(const std::string& block)
{
    std::map<std::string, std::string> headers;
    std::string last;
    size_t at = 0;
    while (at < block.size()) {
        auto end = block.find("\r\n", at);
        auto line = block.substr(at, end - at);
        auto colon = line.find(": ");
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !last.empty())
            headers[last] += line;
        else if (colon != std::string::npos)
            headers[last = line.substr(0, colon)] = line.substr(colon + 2);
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
    EXPECT_EQ(parsed.parts[2].headers["Content-Type"], "text/csv; charset=utf-8; name=\"Tallibo.csv\"");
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
    EXPECT_NE(outcome.message.find("\"" + outcome.savedFile.filename().string() + "\""), std::string::npos)
        << outcome.message;
    EXPECT_NE(outcome.message.find("in the Outbox folder"), std::string::npos) << outcome.message;
    EXPECT_EQ(outcome.message.find(base::Paths::home().string()), std::string::npos) << outcome.message;
    auto saved = services::detail::readFile(outcome.savedFile, services::detail::kMaxListFile);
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
    EXPECT_EQ(
        services::detail::readFile(script + ".arguments", services::detail::kMaxListFile), "-i\n--\nana@example.com\n");
    auto delivered = services::detail::readFile(script + ".message", services::detail::kMaxListFile);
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

namespace {

// What Python's own mail package (an independent reader) makes of a saved message: the decoded
// Subject and From, the parser's complaints, the longest line of the file, and each text part as
// the reader decodes it by the charset the part names.
nlohmann::json readWithPython(const std::filesystem::path& file)
{
    const char* script = R"(
import email, email.policy, json, sys
raw = open(sys.argv[1], 'rb').read()
message = email.message_from_bytes(raw, policy=email.policy.default)
sender = message['from']
print(json.dumps({
    'subject': str(message['subject']),
    'from': [a.addr_spec for a in sender.addresses],
    'fromDomain': [a.domain for a in sender.addresses],
    'defects': [str(d) for d in list(message.defects) + list(message['subject'].defects) + list(sender.defects)],
    'longestLine': max(len(line) for line in raw.split(b'\r\n')),
    'bareLineFeeds': raw.replace(b'\r\n', b'').count(b'\n'),
    'parts': [part.get_filename() or part.get_content_type() for part in message.iter_parts()],
    'texts': [part.get_content() for part in message.iter_parts() if part.get_content_maintype() == 'text'],
    'charsets': [part.get_content_charset() for part in message.iter_parts()],
}))
)";
    auto scriptFile = base::Paths::home() / "read-mail.py";
    std::ofstream(scriptFile) << script;
    // The system's Python, whose mail package comes with the distribution.
    std::string command = "/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return {};
    std::string output;
    std::array<char, 4096> buffer {};
    while (auto count = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), count);
    return nlohmann::json::parse(output, nullptr, false);
}

} // namespace

TEST_F(Mail, LongHeadersFoldAndReadBackInPythonsMailPackage)
{
    struct Case {
        const char* name;
        std::string subject;
    } cases[] = {
        { "long, not ASCII",
            "Sauvegarde de Tallibo — dépenses et revenus de janvier à décembre 2026 : « Loyer », « Épicerie », "
            "« Transports » et résumé mensuel, pièces jointes ✓ 日本語のテキストも少し" },
        { "long, ASCII",
            "Tallibo backup of every account with all of the transactions of the whole year 2026, "
            "including the recurring ones and the transfers between accounts" },
        { "one long ASCII word", std::string(120, 'x') },
        { "short", "Tallibo Backup" },
    };
    for (const auto& c : cases) {
        auto mail = backupMail();
        mail.setToRecipients({ "ana@example.com", "bruno.fernandes-de-oliveira@example.org",
            "carla.maria.hernandez@example.net", "dan@example.com" });
        mail.setSubject(c.subject);
        auto outcome = mail.send(); // no mail command: saved to the outbox
        ASSERT_EQ(outcome.result, MailComposeResult::Saved) << c.name;
        auto read = readWithPython(outcome.savedFile);
        ASSERT_TRUE(read.is_object()) << c.name << ": Python could not read the message";
        EXPECT_EQ(read["subject"], c.subject) << c.name;
        EXPECT_EQ(read["defects"], nlohmann::json::array()) << c.name;
        EXPECT_EQ(read["bareLineFeeds"], 0) << c.name;
        EXPECT_EQ(read["parts"], nlohmann::json({ "text/plain", "Tallibo.tbk" })) << c.name;
        if (c.subject.find(std::string(120, 'x')) == std::string::npos)
            EXPECT_LE(read["longestLine"].get<int>(), 76) << c.name;
        else
            EXPECT_LE(read["longestLine"].get<int>(), 998) << c.name << ": a word too long to fold stays whole";
    }
}

// The CSV export was attached as text without a charset, so a reader that follows the default
// (US-ASCII) showed every letter past ASCII as a replacement character.
TEST_F(Mail, TextAttachmentsNameTheirCharsetAndReadBackWhole)
{
    const std::string csv = "Date,Category,Note\r\n2026-01-15,Café,Crème brûlée ✓ 日本\r\n";
    auto mail = backupMail();
    mail.addAttachmentData(csv, "text/csv", "Tallibo.csv");
    auto outcome = mail.send();
    ASSERT_EQ(outcome.result, MailComposeResult::Saved);
    auto read = readWithPython(outcome.savedFile);
    ASSERT_TRUE(read.is_object()) << "Python could not read the message";
    EXPECT_EQ(read["parts"], nlohmann::json({ "text/plain", "Tallibo.tbk", "Tallibo.csv" }));
    EXPECT_EQ(read["charsets"], nlohmann::json({ "utf-8", nullptr, "utf-8" }));
    ASSERT_EQ(read["texts"].size(), 2u);
    EXPECT_EQ(read["texts"][1], csv);
    EXPECT_EQ(read["defects"], nlohmann::json::array());
}

TEST_F(Mail, SenderIsTheConfiguredAddressOrALocalName)
{
    struct Case {
        const char* name;
        std::optional<std::string> configured;
        const char* expected;
    } cases[] = {
        { "nothing configured", std::nullopt, "tallibo@localhost" },
        { "an address", "ana@example.com", "ana@example.com" },
        { "not an address", "ana", "tallibo@localhost" },
        { "a header smuggled in", "ana@example.com\r\nBcc: thief@example.com", "tallibo@localhost" },
    };
    for (const auto& c : cases) {
        ServiceSettings::set(ServiceSettings::Setting::MailFromAddress, c.configured);
        auto outcome = backupMail().send();
        ASSERT_EQ(outcome.result, MailComposeResult::Saved) << c.name;
        auto read = readWithPython(outcome.savedFile);
        ASSERT_TRUE(read.is_object()) << c.name;
        EXPECT_EQ(read["from"], nlohmann::json({ c.expected })) << c.name;
        EXPECT_EQ(read["defects"], nlohmann::json::array()) << c.name;
    }
}

TEST_F(Mail, TheCommandsExitStatusAloneDecides)
{
    // A command that ends with success at once, without reading: the same answer for every size,
    // whether or not the message still fitted in the pipe when it ended.
    ServiceSettings::set(ServiceSettings::Setting::SendmailCommand, "/bin/true");
    for (size_t size : { size_t(10), size_t(4) << 20 }) {
        for (int round = 0; round < 5; ++round) {
            auto mail = backupMail();
            mail.addAttachmentData(std::string(size, 'x'), "text/plain", "big.txt");
            auto outcome = mail.send();
            EXPECT_EQ(outcome.result, MailComposeResult::Sent) << size << " bytes: " << outcome.message;
        }
    }
    ServiceSettings::set(ServiceSettings::Setting::SendmailCommand, "/bin/false");
    EXPECT_EQ(backupMail().send().result, MailComposeResult::Failed);
}

// Without a mail command the composer used to stop at "configure your mail account". A message
// can always be composed now: without a command it goes to the desktop's mail program through
// xdg-email (recipients, subject, body and each attachment as a file of its own, never through a
// shell), and when that is missing or fails it is kept in the outbox, saying why.
TEST_F(Mail, WithoutACommandTheMailProgramTakesTheMessageOrTheOutboxKeepsIt)
{
    EXPECT_TRUE(MailComposer::canSendMail());
    auto program = base::Paths::home() / "xdg-email";
    auto writeProgram = [&](int status) {
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.arguments\"\n"
                                  "exit "
                               << status << "\n";
        ::chmod(program.c_str(), 0700);
    };
    struct Case {
        const char* name;
        std::optional<int> exitStatus; // nothing: there is no such program
        MailComposeResult result;
    };
    const Case cases[] = {
        { "the mail program takes it", 0, MailComposeResult::HandedOver },
        { "the mail program fails", 3, MailComposeResult::Saved },
        { "there is no mail program", std::nullopt, MailComposeResult::Saved },
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(base::Paths::outbox());
        std::filesystem::remove(program.string() + ".arguments");
        if (c.exitStatus) {
            writeProgram(*c.exitStatus);
            MailComposer::setMailProgram(program.string());
        } else {
            MailComposer::setMailProgram((base::Paths::home() / "missing" / "xdg-email").string());
        }
        auto mail = backupMail();
        mail.setSubject("Tallibo Backup; rm -rf ~");
        auto outcome = mail.send();
        EXPECT_EQ(outcome.result, c.result) << c.name << ": " << outcome.message;
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base::Paths::outbox()))
            if (entry.is_regular_file())
                kept.push_back(entry.path());
        if (c.result == MailComposeResult::HandedOver) {
            auto arguments = services::detail::readFile(program.string() + ".arguments", services::detail::kMaxListFile)
                                 .value_or("");
            ASSERT_EQ(kept.size(), 1u) << c.name << ": only the attachment, for the mail program to read";
            EXPECT_EQ(kept[0].filename(), "Tallibo.tbk");
            EXPECT_EQ(services::detail::readFile(kept[0], services::detail::kMaxListFile),
                std::string("PK\x03\x04\x00\x01\xff\xfe\r\n.\r\nFrom x\r\n", 20));
            EXPECT_EQ(arguments,
                "--utf8\n--subject\nTallibo Backup; rm -rf ~\n--body\nTo Restore All transactions in this backup "
                "file: \n\n 1. Open this email\n--attach\n"
                    + kept[0].string() + "\nana@example.com\n")
                << c.name;
            continue;
        }
        ASSERT_EQ(kept.size(), 1u) << c.name << ": the message alone, its attachment in it";
        EXPECT_EQ(kept[0], outcome.savedFile) << c.name;
        EXPECT_EQ(
            parse(services::detail::readFile(kept[0], services::detail::kMaxListFile).value_or("")).parts.size(), 2u)
            << c.name;
        EXPECT_EQ(outcome.message,
            "No mail program was found to send the message, so it was kept as \"" + kept[0].filename().string()
                + "\" in the Outbox folder, for you to send from your mail program.")
            << c.name;
    }
}

#include "platform/services/MailComposer.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>
#include <sstream>

#include <sodium.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/Files.h"
#include "platform/services/detail/Process.h"

namespace services {

namespace {

    constexpr size_t kLineLength = 76;

    std::string base64(std::string_view data)
    {
        if (sodium_init() < 0)
            return {};
        std::string text(sodium_base64_ENCODED_LEN(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
            sodium_base64_VARIANT_ORIGINAL);
        text.resize(text.find('\0'));
        return text;
    }

    std::string base64Lines(std::string_view data)
    {
        auto text = base64(data);
        std::string lines;
        for (size_t at = 0; at < text.size(); at += kLineLength)
            lines += text.substr(at, kLineLength) + "\r\n";
        return lines;
    }

    bool isPlainAscii(std::string_view text)
    {
        return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
    }

    std::string withoutLineBreaks(std::string text)
    {
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return text;
    }

    // A header text: as it is when plain ASCII, else RFC 2047 encoded words separated by spaces.
    // Each word carries at most kEncodedChunk bytes, split between whole characters, so that a
    // word fits on a folded line with room for the header's name.
    std::string headerText(const std::string& text)
    {
        constexpr size_t kEncodedChunk = 39; // 52 base64 characters: a word of 64
        auto clean = withoutLineBreaks(text);
        if (isPlainAscii(clean))
            return clean;
        std::string words;
        size_t start = 0;
        while (start < clean.size()) {
            size_t end = std::min(start + kEncodedChunk, clean.size());
            while (end < clean.size() && (static_cast<unsigned char>(clean[end]) & 0xC0) == 0x80)
                --end;
            words += (words.empty() ? "" : " ") + std::string("=?UTF-8?B?") + base64(clean.substr(start, end - start))
                + "?=";
            start = end;
        }
        return words;
    }

    // "Name: value" folded (RFC 5322) before spaces so that no line passes kLineLength characters
    // where a space allows it. Unfolding (dropping each CRLF) gives the line back unchanged.
    std::string foldedHeader(const std::string& name, const std::string& value)
    {
        std::string line = name + ": " + value;
        std::string folded;
        size_t lineStart = 0;
        while (line.size() - lineStart > kLineLength) {
            // The last space that keeps this line short enough, past the header's name.
            size_t limit = lineStart + kLineLength;
            size_t space = line.rfind(' ', limit);
            if (space == std::string::npos || space <= lineStart + (lineStart == 0 ? name.size() + 1 : 0))
                space = line.find(' ', limit); // a word too long for one line: break after it
            if (space == std::string::npos)
                break;
            folded += line.substr(lineStart, space - lineStart) + "\r\n";
            lineStart = space;
        }
        return folded + line.substr(lineStart) + "\r\n";
    }

    bool isAddress(const std::string& address)
    {
        auto at = address.find('@');
        return at != std::string::npos && at > 0 && at + 1 < address.size() && address.front() != '-'
            && std::all_of(address.begin(), address.end(), [](unsigned char c) {
                   return c > 0x20 && c < 0x7f && c != '<' && c != '>' && c != ',' && c != '"' && c != '\\';
               });
    }

    bool isMimeType(const std::string& type)
    {
        auto slash = type.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == type.size())
            return false;
        return std::all_of(type.begin(), type.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '/' || c == '.' || c == '+' || c == '-' || c == '_';
        });
    }

    // The file-name parameters of an attachment: quoted when plain, RFC 2231 encoded otherwise.
    std::string fileNameParameter(const char* name, std::string fileName)
    {
        fileName = std::filesystem::path(withoutLineBreaks(fileName)).filename().string();
        if (fileName.empty())
            fileName = "attachment";
        bool plain = isPlainAscii(fileName) && fileName.find_first_of("\"\\") == std::string::npos;
        if (plain)
            return std::string(name) + "=\"" + fileName + "\"";
        std::string encoded;
        static const char* kHex = "0123456789ABCDEF";
        for (unsigned char c : fileName) {
            if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
                encoded += static_cast<char>(c);
            } else {
                encoded += '%';
                encoded += kHex[c >> 4];
                encoded += kHex[c & 15];
            }
        }
        return std::string(name) + "*=UTF-8''" + encoded;
    }

    std::string dateHeader()
    {
        auto seconds = static_cast<time_t>(base::Clock::now().timeIntervalSince1970());
        std::tm utc {};
        gmtime_r(&seconds, &utc);
        char text[64];
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
        return text;
    }

    // The configured sender when it is a plain address, else a local name every mail program
    // accepts (the machine's host name is rarely a domain that mail can reach).
    std::string senderAddress()
    {
        auto configured = withoutLineBreaks(ServiceSettings::value(ServiceSettings::Setting::MailFromAddress));
        if (isAddress(configured))
            return configured;
        return "tallibo@localhost";
    }

    std::vector<std::string> commandArguments(const std::string& command)
    {
        std::vector<std::string> arguments;
        std::istringstream words(command);
        for (std::string word; words >> word;)
            arguments.push_back(word);
        return arguments;
    }

    std::mutex gMailProgramMutex;
    std::string gMailProgram = "xdg-email"; // guarded by gMailProgramMutex

    std::string mailProgram()
    {
        std::lock_guard lock(gMailProgramMutex);
        return gMailProgram;
    }

    // A name for a new file or folder in the outbox: the time and a random part.
    std::string outboxName(const std::string& prefix)
    {
        auto seconds = static_cast<long long>(base::Clock::now().timeIntervalSince1970());
        return prefix + "-" + std::to_string(seconds) + "-" + detail::makeUuid().substr(0, 8);
    }

    // Keeps `message` in the outbox. The outcome says why (`reason`, a clause ending in ", so")
    // and under what name it was kept, in words for the user: the outbox is named as the user
    // finds it among the app's folders, not by its full path.
    MailOutcome saveToOutbox(const std::string& message, const std::string& reason)
    {
        const auto outbox = base::Paths::outbox();
        auto file = outbox / (outboxName("Message") + ".eml");
        if (auto status = base::AtomicFile::write(file, message); !status)
            return { MailComposeResult::Failed, "The message could not be saved: " + status.message(), {} };
        return { MailComposeResult::Saved,
            reason + " it was kept as \"" + file.filename().string() + "\" in the " + outbox.filename().string()
                + " folder, for you to send from your mail program.",
            file };
    }

} // namespace

base::Status MailComposer::handToMailProgram() const
{
    // The attachments go where the mail program can read them for as long as it composes: a
    // folder of the outbox, which the user's data is kept in anyway.
    std::vector<std::string> arguments { mailProgram(), "--utf8", "--subject", withoutLineBreaks(subject_), "--body",
        body_ };
    std::filesystem::path folder;
    if (!attachments_.empty()) {
        folder = base::Paths::ensurePrivateFolder(base::Paths::outbox() / outboxName("Attachments"));
        for (const auto& attachment : attachments_) {
            auto name = std::filesystem::path(withoutLineBreaks(attachment.fileName)).filename();
            if (name.empty() || name == "." || name == "..")
                name = "attachment";
            if (auto status = base::AtomicFile::write(folder / name, attachment.data); !status) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
                return status;
            }
            arguments.push_back("--attach");
            arguments.push_back((folder / name).string());
        }
    }
    // Checked addresses only (never starting with "-"), after every option.
    arguments.insert(arguments.end(), recipients_.begin(), recipients_.end());
    auto status = detail::spawnAndWatch(arguments, kMailProgramWait);
    if (!status && !folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return status;
}

bool MailComposer::canSendMail()
{
    return true;
}

void MailComposer::setMailProgram(std::string program)
{
    std::lock_guard lock(gMailProgramMutex);
    gMailProgram = program.empty() ? std::string("xdg-email") : std::move(program);
}

void MailComposer::addAttachmentData(std::string data, std::string mimeType, std::string fileName)
{
    attachments_.push_back({ std::move(data), std::move(mimeType), std::move(fileName) });
}

std::string MailComposer::mimeMessage() const
{
    std::string boundary = "tallibo-mixed-" + detail::makeUuid();
    std::vector<std::string> to;
    for (const auto& recipient : recipients_)
        to.push_back(withoutLineBreaks(recipient));

    std::string message;
    message += foldedHeader("From", senderAddress());
    if (!to.empty()) {
        std::string list;
        for (size_t i = 0; i < to.size(); ++i)
            list += (i ? ", " : "") + to[i];
        message += foldedHeader("To", list);
    }
    message += foldedHeader("Subject", headerText(subject_));
    message += foldedHeader("Date", dateHeader());
    message += "Message-ID: <" + detail::makeUuid() + "@tallibo>\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += foldedHeader("Content-Type", "multipart/mixed; boundary=\"" + boundary + "\"") + "\r\n";

    message += "--" + boundary + "\r\n";
    message += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    message += base64Lines(body_);
    for (const auto& attachment : attachments_) {
        auto type = isMimeType(attachment.mimeType) ? attachment.mimeType : std::string("application/octet-stream");
        // Every text the app writes is UTF-8; without the parameter a reader takes US-ASCII and
        // shows each character past it as a replacement.
        if (type.starts_with("text/"))
            type += "; charset=utf-8";
        message += "--" + boundary + "\r\n";
        message += foldedHeader("Content-Type", type + "; " + fileNameParameter("name", attachment.fileName));
        message
            += foldedHeader("Content-Disposition", "attachment; " + fileNameParameter("filename", attachment.fileName));
        message += "Content-Transfer-Encoding: base64\r\n\r\n";
        message += base64Lines(attachment.data);
    }
    message += "--" + boundary + "--\r\n";
    return message;
}

MailOutcome MailComposer::send() const
{
    for (const auto& recipient : recipients_) {
        if (!isAddress(recipient))
            return { MailComposeResult::Failed, "\"" + withoutLineBreaks(recipient) + "\" is not an e-mail address",
                {} };
    }
    auto message = mimeMessage();
    auto command = commandArguments(ServiceSettings::value(ServiceSettings::Setting::SendmailCommand));
    if (command.empty()) {
        auto handed = handToMailProgram();
        if (handed)
            return { MailComposeResult::HandedOver, "The message was handed to your mail program", {} };
        // The system's words on the failure are for the log.
        base::log("No mail program could take the message: " + handed.message());
        return saveToOutbox(message, "No mail program was found to send the message, so");
    }
    if (recipients_.empty())
        return saveToOutbox(message, "The message has no recipient yet, so");
    command.push_back("--");
    command.insert(command.end(), recipients_.begin(), recipients_.end());
    if (auto status = detail::runWithInput(command, message); !status)
        return { MailComposeResult::Failed, "The message could not be sent: " + status.message(), {} };
    return { MailComposeResult::Sent, "The message was sent", {} };
}

} // namespace services

#include "platform/base/ValidText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace base {

namespace {

    constexpr char32_t kInvalid = 0xFFFFFFFF;
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

    // One step through UTF-8: the character at the start of `text` and its length in bytes, or
    // kInvalid with the length of the maximal part of an ill-formed sequence there (a lead byte
    // and the continuation bytes that may follow it before one that may not, at least one byte).
    struct Step {
        char32_t character;
        std::size_t length;
    };

    Step decode(std::string_view text)
    {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
        const std::uint8_t lead = byte(0);
        if (lead < 0x80)
            return { lead, 1 };
        // The well-formed sequences: how many bytes follow the lead, and the range the first of
        // them must lie in (narrower than 80..BF where that keeps out overlong forms, surrogates
        // and what lies past U+10FFFF). Every later one lies in 80..BF.
        std::size_t following = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        char32_t character = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            character = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            character = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            character = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return { kInvalid, 1 }; // a continuation byte, C0, C1 or F5..FF: never a lead
        }
        for (std::size_t i = 1; i <= following; ++i) {
            if (i >= text.size())
                return { kInvalid, i };
            const std::uint8_t next = byte(i);
            if (next < low || next > high)
                return { kInvalid, i };
            character = (character << 6) | (next & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        return { character, following + 1 };
    }

    bool isControl(char32_t character)
    {
        return character < 0x20 || (character >= 0x7F && character <= 0x9F);
    }

} // namespace

ValidText validText(std::string_view text, LineBreaks lineBreaks)
{
    ValidText result;
    result.text.reserve(text.size());
    const bool keepsBreaks = lineBreaks == LineBreaks::Keep;
    for (std::size_t at = 0; at < text.size();) {
        const Step step = decode(text.substr(at));
        const std::string_view bytes = text.substr(at, step.length);
        at += step.length;
        if (step.character == kInvalid) {
            result.text += kReplacement;
            result.changed = true;
        } else if (keepsBreaks && step.character == '\r') {
            // A line break of another system: CR LF, or CR alone.
            if (at < text.size() && text[at] == '\n')
                ++at;
            result.text += '\n';
        } else if (keepsBreaks && (step.character == '\n' || step.character == '\t')) {
            result.text += bytes;
        } else if (isControl(step.character)) {
            result.changed = true;
        } else {
            result.text += bytes;
        }
    }
    return result;
}

std::string printableForLog(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    char escape[16];
    for (std::size_t at = 0; at < text.size();) {
        const Step step = decode(text.substr(at));
        const std::string_view bytes = text.substr(at, step.length);
        at += step.length;
        if (step.character == kInvalid) {
            for (unsigned char byte : bytes) {
                std::snprintf(escape, sizeof escape, "\\x%02X", byte);
                result += escape;
            }
        } else if (step.character == '\n') {
            result += "\\n";
        } else if (step.character == '\r') {
            result += "\\r";
        } else if (step.character == '\t') {
            result += "\\t";
        } else if (isControl(step.character)) {
            std::snprintf(escape, sizeof escape, "\\u{%X}", static_cast<unsigned>(step.character));
            result += escape;
        } else {
            result += bytes;
        }
    }
    return result;
}

} // namespace base

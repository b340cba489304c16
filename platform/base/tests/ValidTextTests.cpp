#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "platform/base/ValidText.h"

namespace {

using base::LineBreaks;

// The text with its bytes past ASCII as hex, so that a failure shows what it got.
std::string shown(const std::string& text)
{
    return base::printableForLog(text);
}

const std::string kReplacement = "\xEF\xBF\xBD";

// Text from another program (a clipboard owner, a backup) used to be kept byte for byte: invalid
// sequences and NUL reached the store and the log.
TEST(ValidText, IllFormedSequencesAreReplacedAndControlsDropped)
{
    const std::string R = kReplacement;
    struct Case {
        const char* name;
        std::string input;
        std::string expected; // with LineBreaks::Keep
    } cases[] = {
        { "a Latin-1 e acute", "caf\xE9!", "caf" + R + "!" },
        { "a UTF-16 byte order mark", "\xFF\xFEx", R + R + "x" },
        { "an overlong slash",
            "a\xC0\xAF"
            "b",
            "a" + R + R + "b" },
        { "an overlong three-byte NUL", "\xE0\x80\x80", R + R + R },
        { "an encoded surrogate", "\xED\xA0\x80z", R + R + R + "z" },
        { "a five-byte form", "\xF8\x88\x80\x80\x80", R + R + R + R + R },
        { "past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R },
        { "a NUL", std::string("a\0b", 3), "ab" },
        { "a three-byte sequence cut, then ASCII", "\xE2\x82x", R + "x" },
        { "a four-byte sequence cut at the end", "ok\xF0\x9F\x98", "ok" + R },
        { "a stray continuation byte", "\x80", R },
        { "escape, bell and delete", "\x1B[31mred\x07\x7F", "[31mred" },
        { "a C1 control (next line)", "a\xC2\x85z", "az" },
        { "all of them in one note", std::string("\xE9\xFF\xFE\xC0\xAF\xED\xA0\x80\xF8\x88\x80\x80\x80\0\xE2\x82", 16),
            R + R + R + R + R + R + R + R + R + R + R + R + R + R },
    };
    for (const auto& c : cases) {
        auto valid = base::validText(c.input, LineBreaks::Keep);
        EXPECT_EQ(shown(valid.text), shown(c.expected)) << c.name;
        EXPECT_TRUE(valid.changed) << c.name;
        EXPECT_EQ(base::validText(valid.text, LineBreaks::Keep).changed, false) << c.name << ": not valid after";
    }
}

TEST(ValidText, ValidTextPassesUnchangedAndLineBreaksFollowTheField)
{
    struct Case {
        const char* name;
        std::string input;
        std::string kept; // LineBreaks::Keep
        std::string dropped; // LineBreaks::Drop
        bool changedWhenKept;
    } cases[] = {
        { "ASCII", "Groceries 12.50", "Groceries 12.50", "Groceries 12.50", false },
        { "letters of two and three bytes", "Café – Ærøskøbing, 日本語", "Café – Ærøskøbing, 日本語",
            "Café – Ærøskøbing, 日本語", false },
        { "emoji of four bytes and a joined family", "💶 👩‍👩‍👧", "💶 👩‍👩‍👧",
            "💶 👩‍👩‍👧", false },
        { "a combining accent", "e\xCC\x81", "e\xCC\x81", "e\xCC\x81", false },
        { "the largest character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", false },
        { "tab and line feed", "a\tb\nc", "a\tb\nc", "abc", false },
        { "CR LF and a lone CR are line breaks", "a\r\nb\rc", "a\nb\nc", "abc", false },
        { "empty", "", "", "", false },
    };
    for (const auto& c : cases) {
        auto kept = base::validText(c.input, LineBreaks::Keep);
        EXPECT_EQ(kept.text, c.kept) << c.name;
        EXPECT_EQ(kept.changed, c.changedWhenKept) << c.name;
        auto dropped = base::validText(c.input, LineBreaks::Drop);
        EXPECT_EQ(dropped.text, c.dropped) << c.name;
        EXPECT_EQ(dropped.changed, c.dropped != c.input) << c.name;
    }
}

// ICU's conversion with a substitute, which follows the same rule (one U+FFFD for each maximal
// part of an ill-formed sequence), with the control characters taken out after it.
std::string referenceValid(const std::string& input)
{
    std::vector<UChar> wide(input.size() + 1);
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(
        wide.data(), int32_t(wide.size()), &length, input.data(), int32_t(input.size()), 0xFFFD, nullptr, &error);
    if (U_FAILURE(error))
        return "<ICU failed>";
    std::string result;
    for (int32_t i = 0; i < length;) {
        UChar32 character;
        U16_NEXT(wide.data(), i, length, character);
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F))
            continue;
        char bytes[4];
        int32_t size = 0;
        U8_APPEND_UNSAFE(bytes, size, character);
        result.append(bytes, std::size_t(size));
    }
    return result;
}

TEST(ValidText, AgreesWithIcuOverManyMixedByteStrings)
{
    // Bytes drawn mostly from those that start or continue sequences, so that nearly every
    // string holds well-formed and ill-formed sequences side by side.
    const std::uint8_t kBytes[] = { 'a', 0x00, 0x0A, 0x1B, 0x7F, 0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
        0xE1, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF };
    std::mt19937 random(20260115);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 1), length(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string input;
        for (std::size_t i = length(random); i > 0; --i)
            input += char(kBytes[pick(random)]);
        auto valid = base::validText(input, LineBreaks::Drop);
        ASSERT_EQ(shown(valid.text), shown(referenceValid(input))) << "input " << shown(input);
        ASSERT_EQ(valid.changed, valid.text != input) << "input " << shown(input);
    }
}

TEST(ValidText, LogFormIsOneLineOfValidTextThatShowsWhatWasThere)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        { "plain", "Could not paste: café ✓", "Could not paste: café ✓" },
        { "line breaks and a tab", "one\ntwo\r\tthree", "one\\ntwo\\r\\tthree" },
        { "NUL and escape", std::string("a\0b\x1B", 4), "a\\u{0}b\\u{1B}" },
        { "a C1 control", "a\xC2\x85", "a\\u{85}" },
        { "ill-formed bytes", "caf\xE9 \xE2\x82", "caf\\xE9 \\xE2\\x82" },
        { "a backslash stays", "C:\\temp", "C:\\temp" },
    };
    for (const auto& c : cases) {
        auto printable = base::printableForLog(c.input);
        EXPECT_EQ(printable, c.expected) << c.name;
        EXPECT_FALSE(base::validText(printable, LineBreaks::Drop).changed) << c.name << ": not one valid line";
    }
}

} // namespace

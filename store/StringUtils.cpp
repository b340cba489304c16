#include "store/StringUtils.h"

#include <array>
#include <regex>

namespace {

constexpr std::string_view kSpecialCharacters = "`~!@#$%^&*()_-+=[]{}\\|:\";',./<>?";
static_assert(kSpecialCharacters.size() == 32);

// The white space and line breaks that trimming removes, as UTF-8 sequences.
constexpr std::array<std::string_view, 7> kLineBreaks
    = { "\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9" };
constexpr std::array<std::string_view, 18> kBlanks = { " ", "\t", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80",
    "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80" };

// Length of the line break starting at `at`, or 0.
std::size_t lineBreakAt(std::string_view text, std::size_t at)
{
    for (auto lineBreak : kLineBreaks) {
        if (text.substr(at, lineBreak.size()) == lineBreak)
            return lineBreak.size();
    }
    return 0;
}

std::size_t spaceOrBreakAt(std::string_view text, std::size_t at)
{
    if (auto length = lineBreakAt(text, at))
        return length;
    for (auto blank : kBlanks) {
        if (text.substr(at, blank.size()) == blank)
            return blank.size();
    }
    return 0;
}

// Length of the white space or line break that ends just before `end`, or 0.
std::size_t spaceOrBreakBefore(std::string_view text, std::size_t end)
{
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        if (spaceOrBreakAt(text, end - length) == length)
            return length;
    }
    return 0;
}

bool isSpecial(char c)
{
    return kSpecialCharacters.find(c) != std::string_view::npos;
}

} // namespace

std::string StringUtils::trimString(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto length = spaceOrBreakAt(text, begin);
        if (length == 0)
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        auto length = spaceOrBreakBefore(text, end);
        if (length == 0)
            break;
        end -= length;
    }
    auto inner = text.substr(begin, end - begin);
    std::string result;
    result.reserve(inner.size());
    for (std::size_t at = 0; at < inner.size();) {
        if (auto length = lineBreakAt(inner, at)) {
            result += ' ';
            at += length;
            continue;
        }
        result += inner[at++];
    }
    return result;
}

bool StringUtils::isCotainSpecialChar(std::string_view text)
{
    // UTF-8 continuation and lead bytes are all above 0x7F, so a byte test never splits a letter.
    for (char c : text) {
        if (isSpecial(c))
            return true;
    }
    return false;
}

std::string StringUtils::removeSpecialChar(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (isSpecial(c))
            c = ' ';
    }
    return result;
}

std::string StringUtils::replace(std::string_view text, std::string_view target, std::string_view replacement)
{
    if (target.empty())
        return std::string(text);
    std::string result;
    std::size_t from = 0;
    for (auto at = text.find(target); at != std::string_view::npos; at = text.find(target, from)) {
        result.append(text.substr(from, at - from));
        result.append(replacement);
        from = at + target.size();
    }
    result.append(text.substr(from));
    return result;
}

bool StringUtils::validateEmailWithString(std::string_view text)
{
    static const std::regex pattern(R"(.+@([A-Za-z0-9-]+\.)+[A-Za-z]{2}[A-Za-z]*)");
    return std::regex_match(text.begin(), text.end(), pattern);
}

bool StringUtils::keepCurrencySymPrefixed(std::string_view current, std::size_t location, std::size_t length,
    std::string_view replacement, std::string_view currencySymbol)
{
    if (location > current.size() || length > current.size() - location)
        return false;
    std::string edited(current.substr(0, location));
    edited.append(replacement);
    edited.append(current.substr(location + length));
    std::string_view result = edited;
    if (result.starts_with(currencySymbol))
        return true;
    return result.starts_with("-") && result.substr(1).starts_with(currencySymbol);
}

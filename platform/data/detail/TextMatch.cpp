#include "platform/data/detail/TextMatch.h"

#include <vector>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace data::detail {

namespace {

    bool isAscii(std::string_view text)
    {
        for (unsigned char c : text) {
            if (c >= 0x80)
                return false;
        }
        return true;
    }

    std::u16string toUtf16(std::string_view text)
    {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8WithSub(
            nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        std::u16string result(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(
            result.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        return U_SUCCESS(status) ? result : std::u16string();
    }

    std::string toUtf8(const std::u16string& text)
    {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strToUTF8WithSub(
            nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        std::string result(static_cast<std::size_t>(length), '\0');
        status = U_ZERO_ERROR;
        u_strToUTF8WithSub(
            result.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        return U_SUCCESS(status) ? result : std::string();
    }

    // Decomposes (NFD) and drops the combining marks: "é" becomes "e".
    std::u16string withoutDiacritics(const std::u16string& text)
    {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
        if (U_FAILURE(status))
            return text;
        std::vector<UChar> buffer(text.size() * 4 + 16);
        int32_t length = unorm2_normalize(nfd, text.data(), static_cast<int32_t>(text.size()), buffer.data(),
            static_cast<int32_t>(buffer.size()), &status);
        if (U_FAILURE(status))
            return text;
        std::u16string result;
        result.reserve(static_cast<std::size_t>(length));
        for (int32_t i = 0; i < length; ++i) {
            if (u_charType(buffer[i]) != U_NON_SPACING_MARK)
                result += buffer[i];
        }
        return result;
    }

    std::u16string foldedCase(const std::u16string& text)
    {
        UErrorCode status = U_ZERO_ERROR;
        std::u16string result(text.size() * 3 + 1, u'\0');
        int32_t length = u_strFoldCase(result.data(), static_cast<int32_t>(result.size()), text.data(),
            static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
        if (U_FAILURE(status))
            return text;
        result.resize(static_cast<std::size_t>(length));
        return result;
    }

} // namespace

std::string foldText(std::string_view text, int options)
{
    if (options == 0)
        return std::string(text);
    if (options == kCaseInsensitive && isAscii(text)) {
        std::string result(text);
        for (char& c : result) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return result;
    }
    std::u16string wide = toUtf16(text);
    if (options & kDiacriticInsensitive)
        wide = withoutDiacritics(wide);
    if (options & kCaseInsensitive)
        wide = foldedCase(wide);
    return toUtf8(wide);
}

bool matchText(TextOperator op, int options, std::string_view text, std::string_view pattern)
{
    std::string foldedText;
    std::string foldedPattern;
    if (options != 0) {
        foldedText = foldText(text, options);
        foldedPattern = foldText(pattern, options);
        text = foldedText;
        pattern = foldedPattern;
    }
    switch (op) {
    case TextOperator::Equal:
        return text == pattern;
    case TextOperator::BeginsWith:
        return text.starts_with(pattern);
    case TextOperator::Contains:
        return text.find(pattern) != std::string_view::npos;
    case TextOperator::EndsWith:
        return text.ends_with(pattern);
    }
    return false;
}

} // namespace data::detail

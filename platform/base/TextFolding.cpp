#include "platform/base/TextFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace base {

std::string foldedForSearch(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto* decompose = icu::Normalizer2::getNFDInstance(status);
    auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString decomposed;
    if (U_SUCCESS(status))
        decomposed = decompose->normalize(source, status);
    if (U_FAILURE(status))
        decomposed = source;
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) != U_NON_SPACING_MARK)
            bare.append(c);
    }
    bare.foldCase();
    std::string folded;
    bare.toUTF8String(folded);
    return folded;
}

bool containsFolded(std::string_view text, std::string_view part)
{
    if (part.empty())
        return true;
    return foldedForSearch(text).find(foldedForSearch(part)) != std::string::npos;
}

} // namespace base

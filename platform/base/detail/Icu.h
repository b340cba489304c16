#pragma once

#include <string>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/base/Locale.h"

// Conversions between our values and ICU's, for the files of platform/base that wrap ICU.
namespace base::detail {

inline icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

inline std::string utf8(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

// ICU's locale for `locale`; the root locale for an identifier ICU cannot read.
inline icu::Locale icuLocale(const Locale& locale)
{
    auto result = icu::Locale::createFromName(locale.identifier().c_str());
    return result.isBogus() ? icu::Locale::getRoot() : result;
}

} // namespace base::detail

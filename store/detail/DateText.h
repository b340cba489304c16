#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

// Date texts of the store, in the current locale and the device time zone. Any thread.
namespace store::detail {

// The date written with a fixed pattern of date-field symbols ("dd-MMM-yyyy").
std::string formatDate(base::Date date, std::string_view pattern);
// The locale's medium date style, without time ("Jan 15, 2026" in English).
std::string mediumDate(base::Date date);
// Reads a text in the medium date style; nothing when it does not read.
std::optional<base::Date> parseMediumDate(std::string_view text);

} // namespace store::detail

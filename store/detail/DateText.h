#pragma once

#include <string>
#include <string_view>

#include "platform/base/Date.h"

// Date texts of the store: a date in the local time zone written with a fixed pattern of the
// usual date-pattern letters (d dd M MM MMM MMMM y yyyy H HH h hh m mm s ss SSS a EEE EEEE;
// other letters are refused, text in single quotes is copied). English month and day names.
// Any thread.
namespace store::detail {

std::string formatDate(base::Date date, std::string_view pattern);

// The medium date style: "Jan 15, 2026".
inline constexpr std::string_view kMediumDatePattern = "MMM d, yyyy";

}  // namespace store::detail

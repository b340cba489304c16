#pragma once

#include <string>
#include <string_view>

namespace base {

// The form of a text that searches compare: accents and other combining marks removed and the
// letters case-folded, so "Café", "CAFE" and "cafe" fold alike. UTF-8 in and out; an invalid
// sequence is kept as the replacement character. Any thread.
std::string foldedForSearch(std::string_view text);

// Whether `text` contains `part` once both are folded; an empty `part` is in every text.
bool containsFolded(std::string_view text, std::string_view part);

} // namespace base

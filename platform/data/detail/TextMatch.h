#pragma once

#include <string>
#include <string_view>

namespace data::detail {

// The text operators of predicates, shared by the SQL function and in-memory evaluation so
// that both answer alike.
enum class TextOperator { Equal = 1, BeginsWith = 2, Contains = 3, EndsWith = 4 };

// Option bits: the [c] and [d] modifiers.
inline constexpr int kCaseInsensitive = 1;
inline constexpr int kDiacriticInsensitive = 2;

bool matchText(TextOperator op, int options, std::string_view text, std::string_view pattern);

// The text with case folded and/or diacritics removed, as the options ask; unchanged for 0.
std::string foldText(std::string_view text, int options);

} // namespace data::detail

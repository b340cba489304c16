#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers for what the user types into the forms: trimming a comment, refusing names that
// hold special characters (category and account names), checking an e-mail address. Stateless;
// any thread. Texts are UTF-8.
class StringUtils {
public:
    // Removes white space and line breaks at both ends, then turns every remaining line-break
    // character into one blank (so "\r\n" inside the text becomes two blanks).
    static std::string trimString(std::string_view text);

    // True when the text holds one of the 32 ASCII punctuation characters refused in names.
    static bool isCotainSpecialChar(std::string_view text);

    // The text with every special character replaced by one blank.
    static std::string removeSpecialChar(std::string_view text);

    // The text with every occurrence of `target` replaced by `replacement`. An empty target
    // leaves the text as it is.
    static std::string replace(std::string_view text, std::string_view target, std::string_view replacement);

    // True when the whole text matches ".+@([A-Za-z0-9-]+\.)+[A-Za-z]{2}[A-Za-z]*".
    static bool validateEmailWithString(std::string_view text);

    // Applies an edit (replace `length` bytes at byte offset `location` of `current` by
    // `replacement`) and answers whether the result still starts with the currency symbol, or
    // with "-" followed by it. An edit range outside the text is refused.
    static bool keepCurrencySymPrefixed(std::string_view current, std::size_t location, std::size_t length,
        std::string_view replacement, std::string_view currencySymbol);
};

#pragma once

#include <memory>
#include <string>

#include "platform/base/NumberFormatter.h"

#include "store/PurseAppModel.h"

// Which symbol the Cambodian riel is written with: its code "KHR", as every list, total and
// report shows it, or the riel sign of its locale, as the entry forms show it.
enum class RielSymbol { Code, Sign };

// Makes the currency formatter with which an account's money amounts are shown: the account's
// currency code, in the locale of that currency from the currency table, except for ten locales
// whose own digits the app does not show (those keep the device's locale); the Cambodian riel
// shows the symbol RielSymbol asks for. Writes an amount with such a formatter, or without one.
// Each recipe is compiled once (for the device's locale of the moment) and handed out as copies,
// which share what ICU compiled. Any thread.
class AmountFormatter {
public:
    // A new formatter for the account's currency; the caller owns it and may change it.
    // Requires: `account` is not empty.
    std::shared_ptr<base::NumberFormatter> getNumberFormatter(
        const std::shared_ptr<AccountRecord>& account, RielSymbol riel = RielSymbol::Code) const;
    // The same recipe for a bare currency code.
    std::shared_ptr<base::NumberFormatter> getNumberFormatter(
        const std::string& currencyCode, RielSymbol riel = RielSymbol::Code) const;
    // The text every screen shows for a money amount: written by `formatter`, or, when no
    // formatter is at hand (no account yet), the plain decimal ("1234.5", "-7", "0").
    static std::string amountText(const base::NumberFormatter* formatter, const base::Decimal& amount);
};

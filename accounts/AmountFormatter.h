#pragma once

#include <memory>

#include "platform/base/NumberFormatter.h"
#include "store/PurseAppModel.h"

// Makes the currency formatter with which an account's money amounts are shown: the account's
// currency code, in the locale of that currency from the currency table, except for ten locales
// whose own digits the app does not show (those keep the device's locale); the Cambodian riel
// shows the symbol "KHR". Stateless; any thread.
class AmountFormatter {
public:
    // A new formatter for the account's currency; the caller owns it and may change it.
    // Requires: `account` is not empty.
    std::shared_ptr<base::NumberFormatter> getNumberFormatter(const std::shared_ptr<AccountRecord>& account) const;
    // The same recipe for a bare currency code.
    std::shared_ptr<base::NumberFormatter> getNumberFormatter(const std::string& currencyCode) const;
};

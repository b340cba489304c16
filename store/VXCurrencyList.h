#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/NoDestructor.h"

// One currency of the table. The field names are the record's keys.
struct CurrencyRecord {
    std::string CurrencyName; // English name
    std::string CurrencySymbol; // symbol as shown
    std::string CurrencyCode; // ISO 4217 code, the lookup key (not unique: "XAF", "ZAR")
    std::string LocaleId; // locale id for formatting amounts, passed on unchanged

    bool operator==(const CurrencyRecord&) const = default;
};

// The fixed table of the currencies an account can use: "US Dollar" first, the other 108 sorted
// by name in plain byte order. Built once, never changed afterwards, so it may be read from any
// thread.
class VXCurrencyList {
public:
    static VXCurrencyList& sharedManager();

    const std::vector<CurrencyRecord>& currencyArr_() const { return records_; }

    // The first record, in table order, whose code equals `code` exactly (letter case counts).
    std::optional<CurrencyRecord> getCurrencyRecForCode(std::string_view code) const;

    // The row in `list` (the table, or a part of it as a search shows it) of the first record whose
    // code equals `code` exactly: where a list of currencies shows an account's currency.
    static std::optional<std::size_t> rowForCode(const std::vector<CurrencyRecord>& list, std::string_view code);

    VXCurrencyList(const VXCurrencyList&) = delete;
    VXCurrencyList& operator=(const VXCurrencyList&) = delete;

private:
    friend class base::NoDestructor<VXCurrencyList>; // made once, by sharedManager()
    VXCurrencyList();

    std::vector<CurrencyRecord> records_;
};

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

#include "store/HistoryControl.h"
#include "store/PurseAppModel.h"

// The CSV export of transactions: the file "Tallibo.csv" in the Documents folder, UTF-8 without
// a byte-order mark, lines ending in a line feed. Per account, in the order given: a header block
// (account, period, type), one line per income or expense in date order, and a totals block with
// the net balance marked CR or DR.
//
// Periods: "All", "This Week", "This Month", "This Year", "This Financial Year" (the year of the
// financial-year preference, as its caption says), or any other text for the custom range from
// the start date's day to the end date's day, both whole. Every period is a half-open range that
// ends, unless upcoming transactions are shown, at now. Types: "All", "Income", "Expense"; any
// other type exports no rows.
//
// Text fields are valid UTF-8 in the file: a NUL or bytes that are not UTF-8 become U+FFFD.
// They are quoted as RFC 4180 asks when they hold a comma, a double quote, a carriage
// return or a line feed; a text field that begins with "=", "+", "-", "@", a tab or a carriage
// return gets a leading "'" so that spreadsheets show it instead of running it. Amounts are
// written as plain decimals ("12.5"), never changed.
//
// Made per use; holds nothing. Any thread (the store's context is locked per fetch).
class CsvExportWriter {
public:
    static constexpr const char* kFileName = "Tallibo.csv";

    // Writes the file for the accounts, replacing an earlier one: the text goes to a temporary
    // name that is renamed into place. On failure (the disk, an account whose totals pass the
    // largest amount) the status says why and no file is left, so no earlier export can be sent
    // in its place. An empty list writes an empty file.
    [[nodiscard]] base::Status generateCSVForAccount(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
        const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate) const;

    // The file's text, as generateCSVForAccount writes it; nothing, with `error` saying why, when
    // the rows cannot be read or an account's totals pass the largest amount.
    std::optional<std::string> csvTextForAccount(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
        const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate,
        base::Status& error) const;

    // One account's rows of the type in the period, each list newest first; empty lists for an
    // unknown type.
    HistoryResult getRecordsForAccount(const std::shared_ptr<AccountRecord>& account, const std::string& period,
        const std::string& transactionType, base::Date startDate, base::Date endDate) const;

    // A text field as it goes into the file: the formula guard, NUL and bytes that are not UTF-8
    // replaced by U+FFFD, then RFC 4180 quoting.
    std::string processStringForCSV(std::string_view text) const;

    std::filesystem::path applicationDocumentsDirectory() const;
};

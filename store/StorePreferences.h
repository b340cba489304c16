#pragma once

#include <optional>
#include <string>

// The few user preferences the bookkeeping store reads, under the keys the app shell's settings
// write in the standard defaults. Any thread.
class StorePreferences {
public:
    // "FinancialYearStatus": the financial year runs April to March. Off when never set.
    static bool isFinacialYearAprilToMarch();
    // "kShowUpcomingTransactions" holds exactly the text "Yes".
    static bool canShowUpcomingTransactions();
    // "AccountNegativeTransfer": transfers may take an account below zero. Off when never set.
    static bool isNegativeAccountTransferAllowed();
    // "kGUID": the device-wide identifier, or nothing before one was made.
    static std::optional<std::string> guid();
    static void setGUID(const std::string& guid);
};

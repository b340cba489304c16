#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

#include "widget/TodayExpenseData.h"

// Reads what the app left for the Today widget in the defaults suite it shares with it: the
// "todayExpenseDict" dictionary (day text "dd/MM/yyyy" → one archived TodayExpenseData per
// account) and the app's passcode-lock flag. The file is read directly, bounded in size and
// nesting, and every value is type-checked; the widget never writes it, so a damaged file stays as
// the app left it and only reads as no data. Main thread.
class TodayDataClient {
public:
    static constexpr const char* kSuiteName = "group.com.vorlix.tallibo";
    static constexpr const char* kTodayExpenseDictKey = "todayExpenseDict";
    // Written by the app beside the day data: YES while its passcode lock is on.
    static constexpr const char* kAppPasscodeEnabledKey = "kAppPasscodeEnabled";
    // More than the app ever writes for ten days of a few accounts.
    static constexpr std::uintmax_t kLargestFile = 8 * 1024 * 1024;

    // The shared suite's file under the home folder.
    static std::filesystem::path suiteFile();

    explicit TodayDataClient(std::filesystem::path file = suiteFile());

    // Reads the suite's file: keeps its "todayExpenseDict" in `dict_` (nothing when the file is
    // missing, damaged or holds no such dictionary) and its lock flag.
    void loadDictionary();
    // Today's records in the stored order (the app's account order); records whose data does not
    // decode are left out with a log line. Loads the file first.
    std::vector<TodayExpenseData> getAccountDetails();
    // Today as "dd/MM/yyyy", the key the app wrote for it.
    std::string getCurrentDateString() const;

    // Whether the last load found the app's passcode lock on (a flag of another type counts as on:
    // balances are hidden when in doubt).
    bool isAppLocked() const { return locked_; }
    // Whether the last load found the file unreadable or of the wrong shape.
    bool isDamaged() const { return damaged_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::optional<base::Value::Dictionary> dict_;

    std::filesystem::path file_;
    bool locked_ = false;
    bool damaged_ = false;
};

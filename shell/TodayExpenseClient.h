#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/base/Value.h"

#include "store/PurseAppModel.h"
#include "widget/TodayDataClient.h"
#include "widget/TodayExpenseData.h"

// Writes the Today widget's data each time the app resigns active: for today and the next 9
// days, one TodayExpenseData per account (in account-list order) with the account's balance and
// the day's transactions (today's up to the present clock time, a later day's all of them), and
// the passcode lock's flag "kAppPasscodeEnabled". The data goes under "todayExpenseDict"
// into the defaults suite shared with the widget, a JSON file written whole and renamed into
// place, so the widget never reads half of it. While the passcode lock is on (or its state
// cannot be read) only the flag is written and the data is taken out. Main thread.
class TodayExpenseClient {
public:
    static constexpr const char* kSuiteName = "group.com.vorlix.tallibo";
    static constexpr const char* kTodayExpenseDictKey = "todayExpenseDict";
    static constexpr int kDayCount = 10;

    static TodayExpenseClient& sharedInstance();

    // Reads the account list afresh.
    void updateView();
    // Builds the ten days and writes them (only the lock's flag while the lock is on); answers
    // whether the suite file was written.
    [[nodiscard]] base::Status persistAccount();
    // One record per account for the day of `date`, with that day's rows dated before `date`.
    std::vector<TodayExpenseData> fillAccountDetailsForDate(base::Date date);
    // The same for the rows of `date`'s day dated before `until`.
    std::vector<TodayExpenseData> fillAccountDetailsForDate(base::Date date, base::Date until);
    // Today as "dd/MM/yyyy".
    std::string getCurrentDateString() const;

    // Reads the written data back, checking every type: day key → records. Days whose entry is
    // not a list of readable records are left out. Used by the widget and by tests.
    static std::map<std::string, std::vector<TodayExpenseData>> readPersistedDays();

    // Forgets the lists of the last pass (tests, so that none starts with an earlier one's rows).
    void resetForTesting();

private:
    std::vector<std::shared_ptr<AccountRecord>> accountListArr_;
    std::vector<std::shared_ptr<Income>> incomeListArr_; // the last account's day rows
    std::vector<std::shared_ptr<Expense>> expenseListArr_;

    TodayExpenseClient() = default;
    // The ten days' records, by day text.
    base::Value::Dictionary persistedDays();
};

#include "shell/TodayExpenseClient.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/base/NumberFormatter.h"

#include "accounts/AmountFormatter.h"
#include "settings/PasscodeStore.h"
#include "store/AccountManager.h"
#include "store/HistoryControl.h"

TodayExpenseClient& TodayExpenseClient::sharedInstance()
{
    static TodayExpenseClient client;
    return client;
}

void TodayExpenseClient::updateView()
{
    accountListArr_ = AccountManager().getAccountList();
}

base::Status TodayExpenseClient::persistAccount()
{
    auto& suite = base::Defaults::suite(kSuiteName);
    // The widget runs without the lock: while the lock is on, or its state cannot be read, the
    // shared file says so and holds no balances, names or rows at all.
    bool locked = PasscodeStore::lockState() != PasscodeStore::LockState::Off;
    if (locked)
        suite.removeObjectForKey(kTodayExpenseDictKey);
    else
        suite.setObject(base::Value(persistedDays()), kTodayExpenseDictKey);
    suite.setBool(locked, TodayDataClient::kAppPasscodeEnabledKey);
    if (!suite.synchronize())
        return base::Status::other(std::string("The widget's data could not be written to ") + suite.file().string());
    return base::Status::ok();
}

base::Value::Dictionary TodayExpenseClient::persistedDays()
{
    base::Value::Dictionary days;
    auto now = base::Clock::now();
    for (int n = 0; n < kDayCount; ++n) {
        auto date = TodayExpenseData::addDays(n, now);
        // Today's entry holds what happened up to now; a later day's holds that whole day, so the
        // widget shows its later rows too once the day has come.
        auto until = n == 0 ? date : base::Calendar::current().startOfNextDay(date);
        base::Value::Array archives;
        for (const auto& record : fillAccountDetailsForDate(date, until))
            archives.emplace_back(base::Archive::archivedData(record));
        days.insert_or_assign(TodayExpenseData::getDateStringForDate(date), base::Value(std::move(archives)));
    }
    return days;
}

std::vector<TodayExpenseData> TodayExpenseClient::fillAccountDetailsForDate(base::Date date)
{
    return fillAccountDetailsForDate(date, date);
}

std::vector<TodayExpenseData> TodayExpenseClient::fillAccountDetailsForDate(base::Date date, base::Date until)
{
    HistoryControl history;
    std::vector<TodayExpenseData> records;
    for (const auto& account : accountListArr_) {
        // The app's own formatter for the account: the widget shows an amount as every screen of
        // the app does ("$1,000.00", "100,00 €").
        const auto formatter = AmountFormatter().getNumberFormatter(account);

        TodayExpenseData record;
        record.ad_.name_ = account->text("name");
        // The cached totals, exact since updateView() read the account list (which brings them to
        // the current day): summing every row of the account again for each day shown cost a
        // full pass per account and day.
        auto balance = AccountManager::balanceOf(*account);
        record.ad_.balance_ = AmountFormatter::amountText(formatter.get(), balance);
        record.ad_.isPositive_ = !(balance < base::Decimal());

        auto rows = history.getHistoryForDateRangewithStartDate(date, until, account);
        incomeListArr_ = rows.income;
        expenseListArr_ = rows.expense;
        for (const auto& income : incomeListArr_) {
            record.dailyExpenseData_.push_back(DailyExpenseData { income->text("category"),
                AmountFormatter::amountText(formatter.get(), income->decimal("amount")), income->date("date"), false });
        }
        for (const auto& expense : expenseListArr_) {
            record.dailyExpenseData_.push_back(DailyExpenseData { expense->text("category"),
                AmountFormatter::amountText(formatter.get(), expense->decimal("amount")), expense->date("date"),
                true });
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::string TodayExpenseClient::getCurrentDateString() const
{
    return TodayExpenseData::getDateStringForDate(base::Clock::now());
}

std::map<std::string, std::vector<TodayExpenseData>> TodayExpenseClient::readPersistedDays()
{
    std::map<std::string, std::vector<TodayExpenseData>> result;
    auto days = base::Defaults::suite(kSuiteName).dictionaryForKey(kTodayExpenseDictKey);
    if (!days)
        return result;
    for (const auto& [day, entry] : *days) {
        const auto* archives = entry.array();
        if (!archives)
            continue;
        std::vector<TodayExpenseData> records;
        bool readable = true;
        for (const auto& archive : *archives) {
            const auto* bytes = archive.data();
            auto record = bytes ? base::Archive::unarchive<TodayExpenseData>(*bytes) : std::nullopt;
            if (!record) {
                readable = false;
                break;
            }
            records.push_back(std::move(*record));
        }
        if (readable)
            result.emplace(day, std::move(records));
    }
    return result;
}

void TodayExpenseClient::resetForTesting()
{
    accountListArr_.clear();
    incomeListArr_.clear();
    expenseListArr_.clear();
}

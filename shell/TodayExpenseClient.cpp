#include "shell/TodayExpenseClient.h"

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/base/NumberFormatter.h"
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
    base::Value::Dictionary days;
    auto now = base::Clock::now();
    const auto formatters = accountFormatters();
    for (int n = 0; n < kDayCount; ++n) {
        auto date = TodayExpenseData::addDays(n, now);
        // Today's entry holds what happened up to now; a later day's holds that whole day, so the
        // widget shows its later rows too once the day has come.
        auto until = n == 0 ? date : TodayExpenseData::stripTimeFromDate(TodayExpenseData::addDays(n + 1, now));
        base::Value::Array archives;
        for (const auto& record : fillAccountDetailsForDate(date, until, formatters))
            archives.emplace_back(base::Archive::archivedData(record));
        days.insert_or_assign(TodayExpenseData::getDateStringForDate(TodayExpenseData::stripTimeFromDate(date)),
            base::Value(std::move(archives)));
    }
    auto& suite = base::Defaults::suite(kSuiteName);
    base::Value daysValue(std::move(days));
    // The widget shows no balances while the passcode lock is on.
    base::Value locked(base::Defaults::standard().boolForKey(TodayDataClient::kAppPasscodeEnabledKey));
    if (!lastWriteFailed_ && suite.objectForKey(kTodayExpenseDictKey) == daysValue
        && suite.objectForKey(TodayDataClient::kAppPasscodeEnabledKey) == locked)
        return base::Status::ok();
    suite.setObject(std::move(daysValue), kTodayExpenseDictKey);
    suite.setObject(std::move(locked), TodayDataClient::kAppPasscodeEnabledKey);
    lastWriteFailed_ = !suite.synchronize();
    if (lastWriteFailed_)
        return base::Status::error(std::string("The widget's data could not be written to ") + suite.file().string());
    return base::Status::ok();
}

std::vector<TodayExpenseData> TodayExpenseClient::fillAccountDetailsForDate(base::Date date)
{
    return fillAccountDetailsForDate(date, date);
}

std::vector<TodayExpenseData> TodayExpenseClient::fillAccountDetailsForDate(base::Date date, base::Date until)
{
    return fillAccountDetailsForDate(date, until, accountFormatters());
}

std::vector<std::shared_ptr<base::NumberFormatter>> TodayExpenseClient::accountFormatters() const
{
    std::vector<std::shared_ptr<base::NumberFormatter>> formatters;
    for (const auto& account : accountListArr_) {
        // The device's locale with the account's currency: the widget shows the device's habits.
        auto formatter = std::make_shared<base::NumberFormatter>(base::NumberStyle::Currency);
        formatter->setCurrencyCode(account->text("currencyCode"));
        formatters.push_back(std::move(formatter));
    }
    return formatters;
}

std::vector<TodayExpenseData> TodayExpenseClient::fillAccountDetailsForDate(
    base::Date date, base::Date until, const std::vector<std::shared_ptr<base::NumberFormatter>>& formatters)
{
    HistoryControl history;
    std::vector<TodayExpenseData> records;
    for (std::size_t i = 0; i < accountListArr_.size() && i < formatters.size(); ++i) {
        const auto& account = accountListArr_[i];
        const auto& formatter = *formatters[i];

        TodayExpenseData record;
        record.ad_.name_ = account->text("name");
        // The cached totals, exact since updateView() read the account list (which brings them to
        // the current day): summing every row of the account again for each day shown cost a
        // full pass per account and day.
        auto balance = account->decimal("totalIncome") - account->decimal("totalExpense");
        record.ad_.balance_ = formatter.stringFromNumber(balance);
        record.ad_.isPositive_ = !(balance < base::Decimal());

        auto rows = history.getHistoryForDateRangewithStartDate(date, until, account);
        incomeListArr_ = rows.income;
        expenseListArr_ = rows.expense;
        for (const auto& income : incomeListArr_) {
            record.dailyExpenseData_.push_back(DailyExpenseData { income->text("category"),
                formatter.stringFromNumber(income->decimal("amount")), income->date("date"), false });
        }
        for (const auto& expense : expenseListArr_) {
            record.dailyExpenseData_.push_back(DailyExpenseData { expense->text("category"),
                formatter.stringFromNumber(expense->decimal("amount")), expense->date("date"), true });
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

#include <chrono>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/base/Archive.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Locale.h"
#include "platform/base/Paths.h"

#include "settings/PasscodeStore.h"
#include "shell/TodayExpenseClient.h"
#include "shell/tests/ShellStoreFixture.h"
#include "store/AccountManager.h"

namespace {

using TodayExpenseClientTest = ShellStoreTest;

std::string describe(const TodayExpenseData& record)
{
    std::string text = record.ad_.name_ + " " + record.ad_.balance_ + (record.ad_.isPositive_ ? " +" : " -");
    for (const auto& row : record.dailyExpenseData_)
        text += std::string(" | ") + (row.isExpense_ ? "E " : "I ") + row.category_ + " " + row.amount_;
    return text;
}

TEST_F(TodayExpenseClientTest, WritesTenDaysWithOneRecordPerAccountInListOrder)
{
    auto now = base::Clock::now(); // 2026-01-15 12:00 UTC
    auto cash = makeAccount("Cash");
    auto euro = makeAccount("Bank", "EUR");
    makeRow("Income", cash, "100", "Salary", now.dateByAddingTimeInterval(-(3600)));
    makeRow("Expense", cash, "12.5", "Coffee", now.dateByAddingTimeInterval(-(1800)));
    makeRow("Expense", cash, "7", "Lunch", now.dateByAddingTimeInterval(+(1800))); // later today: not in today's entry
    makeRow(
        "Expense", euro, "5", "Bus", now.dateByAddingTimeInterval(-(86400))); // yesterday: counts in the balance only
    makeRow(
        "Expense", cash, "3", "Snacks", now.dateByAddingTimeInterval(+(86400 - 60))); // tomorrow before this clock time
    makeRow("Expense", cash, "4", "Dinner", now.dateByAddingTimeInterval(+(86400 + 7200))); // tomorrow, later
    ASSERT_TRUE(context->save());
    ASSERT_TRUE(AccountManager().updateAccountBalance());

    auto& client = TodayExpenseClient::sharedInstance();
    client.updateView();
    ASSERT_TRUE(client.persistAccount());

    auto days = TodayExpenseClient::readPersistedDays();
    ASSERT_EQ(days.size(), 10u);
    std::string keys;
    for (const auto& [day, records] : days) {
        keys += day + " ";
        EXPECT_EQ(records.size(), 2u) << day;
    }
    EXPECT_EQ(keys,
        "15/01/2026 16/01/2026 17/01/2026 18/01/2026 19/01/2026 20/01/2026 21/01/2026 22/01/2026 "
        "23/01/2026 24/01/2026 ");

    const auto& today = days.at("15/01/2026");
    EXPECT_EQ(describe(today[0]), "Bank -5,00\u00a0€ -");
    EXPECT_EQ(describe(today[1]), "Cash $80.50 + | I Salary $100.00 | E Coffee $12.50");
    EXPECT_FALSE(today[1].ad_.accountId_);
    EXPECT_EQ(describe(days.at("16/01/2026")[1]), "Cash $80.50 + | E Dinner $4.00 | E Snacks $3.00");
}

// The widget's amounts used to follow the device's locale ("1.000,00 $" on a German desktop,
// "$ 1000.00" on a plain one) while every screen of the app shows an account's money in its
// currency's own way; the widget now gets the app's texts.
TEST_F(TodayExpenseClientTest, AmountsAreFormattedAsTheAppShowsThem)
{
    const auto deviceLocale = base::Locale::current();
    base::Locale::setCurrent(base::Locale("de_DE"));
    auto now = base::Clock::now();
    auto cash = makeAccount("Cash");
    auto euro = makeAccount("Bank", "EUR");
    makeRow("Income", cash, "1000", "Salary", now.dateByAddingTimeInterval(-3600));
    makeRow("Income", euro, "100", "Gift", now.dateByAddingTimeInterval(-3600));
    ASSERT_TRUE(context->save());
    ASSERT_TRUE(AccountManager().updateAccountBalance());
    auto& client = TodayExpenseClient::sharedInstance();
    client.updateView();
    ASSERT_TRUE(client.persistAccount());
    base::Locale::setCurrent(deviceLocale);

    const auto today = TodayExpenseClient::readPersistedDays().at("15/01/2026");
    ASSERT_EQ(today.size(), 2u);
    EXPECT_EQ(describe(today[0]), "Bank 100,00\u00a0€ + | I Gift 100,00\u00a0€");
    EXPECT_EQ(describe(today[1]), "Cash $1,000.00 + | I Salary $1,000.00");
}

TEST_F(TodayExpenseClientTest, NoAccountsGiveTenEmptyDaysAndAZeroBalanceIsPositive)
{
    auto& client = TodayExpenseClient::sharedInstance();
    client.updateView();
    ASSERT_TRUE(client.persistAccount());
    auto days = TodayExpenseClient::readPersistedDays();
    ASSERT_EQ(days.size(), 10u);
    for (const auto& [day, records] : days)
        EXPECT_TRUE(records.empty()) << day;

    makeAccount("Cash");
    ASSERT_TRUE(context->save());
    client.updateView();
    ASSERT_TRUE(client.persistAccount());
    EXPECT_TRUE(TodayExpenseClient::readPersistedDays().at("15/01/2026")[0].ad_.isPositive_);
}

TEST_F(TodayExpenseClientTest, ReadingBackRefusesEntriesOfTheWrongShape)
{
    auto& suite = base::Defaults::suite(TodayExpenseClient::kSuiteName);
    TodayExpenseData good;
    good.ad_.name_ = "Cash";
    good.dailyExpenseData_.push_back(DailyExpenseData { "Coffee", "$1.00", base::Clock::now(), true });
    // A record whose flag is text: the whole day's entry is refused, not half read.
    auto bad = base::Archive::archivedData(good);
    std::string json(bad.begin(), bad.end());
    auto at = json.find("\"isExpense\":true");
    ASSERT_NE(at, std::string::npos) << json;
    json.replace(at, 16, "\"isExpense\":\"yes\"");
    base::Value::Dictionary days;
    days["15/01/2026"] = base::Value(base::Value::Array { base::Value(base::Archive::archivedData(good)) });
    days["16/01/2026"] = base::Value(base::Value::Array { base::Value(base::Value::Data(json.begin(), json.end())) });
    days["17/01/2026"] = base::Value("not a list");
    suite.setObject(base::Value(days), TodayExpenseClient::kTodayExpenseDictKey);
    ASSERT_TRUE(suite.synchronize());
    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread

    auto read = TodayExpenseClient::readPersistedDays();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.at("15/01/2026")[0], good);
    EXPECT_TRUE(std::filesystem::exists(base::Paths::shared() / "group.com.vorlix.tallibo.json"));
}

} // namespace

namespace {

// Used to go wrong: while the passcode lock was on, the widget's shared file still held every
// balance, account name and row (the widget only left them off its screen). Locked, or with the
// lock's state unreadable, the file holds the flag and nothing of the user's; unlocked, the data
// is back.
TEST_F(TodayExpenseClientTest, WhileLockedTheSharedFileHoldsNoFiguresOrNames)
{
    auto cash = makeAccount("Cash");
    makeRow("Expense", cash, "12.5", "Coffee", base::Clock::now().dateByAddingTimeInterval(-1800));
    ASSERT_TRUE(context->save());
    PasscodeStore::useFastHashingForTesting(true);
    ASSERT_TRUE(PasscodeStore::setPasscode("1234"));
    PasscodeStore::useFastHashingForTesting(false);
    auto& client = TodayExpenseClient::sharedInstance();
    enum class Lock { Off, On, Unreadable };
    for (auto lock : { Lock::Off, Lock::On, Lock::Off, Lock::Unreadable }) {
        bool locked = lock != Lock::Off;
        SCOPED_TRACE(lock == Lock::Off ? "off" : lock == Lock::On ? "on" : "unreadable");
        if (lock == Lock::Unreadable)
            std::ofstream(PasscodeStore::file(), std::ios::binary | std::ios::trunc) << "{{";
        else
            ASSERT_TRUE(PasscodeStore::setEnabled(locked));
        client.updateView();
        ASSERT_TRUE(client.persistAccount());
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread
        TodayDataClient reader;
        auto records = reader.getAccountDetails();
        EXPECT_EQ(reader.isAppLocked(), locked);
        EXPECT_FALSE(reader.isDamaged());
        auto days = TodayExpenseClient::readPersistedDays();
        std::stringstream text;
        text << std::ifstream(TodayDataClient::suiteFile(), std::ios::binary).rdbuf();
        if (locked) {
            EXPECT_TRUE(records.empty());
            EXPECT_TRUE(days.empty());
            EXPECT_EQ(text.str().find(TodayExpenseClient::kTodayExpenseDictKey), std::string::npos) << text.str();
        } else {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(describe(records[0]), "Cash -$12.50 - | E Coffee $12.50");
            EXPECT_EQ(days.size(), 10u);
        }
    }
}

} // namespace

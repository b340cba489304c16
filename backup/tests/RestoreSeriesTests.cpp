#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"

#include "backup/RestoreBackedUpData.h"
#include "backup/tests/BackupTestSupport.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringTemplateEdit.h"
#include "recurring/RecurringTransactionsControl.h"
#include "recurring/TransactionEditControl.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using backuptest::dec;
using backuptest::dump;
using Template = std::shared_ptr<RecurringTransactions>;
using Row = std::shared_ptr<data::Object>;

base::Date at(int month, int day, int hour = 0)
{
    return base::Calendar().date(2026, month, day, hour, 0);
}

// "MM-dd" of a date, in the process time zone.
std::string dayText(base::Date date)
{
    const auto day = base::Calendar().components(date);
    char text[8];
    std::snprintf(text, sizeof text, "%02d-%02d", day.month, day.day);
    return text;
}

// Monthly rent of 800 from 10 January, each in an account of its own, booked by a pass on
// 14 March to the end of the year; backed up; then edited as each case says, the past 10 February
// row deleted by mistake besides, and passed again; then restored (once, then twice), each restore
// followed by a pass as the app runs one.
class RestoreSeriesTest : public backuptest::LiveStoreTest {
protected:
    std::filesystem::path backUp()
    {
        base::Status error;
        auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
        EXPECT_TRUE(bytes) << error.message();
        auto path = base::Paths::documents() / "series.tbk";
        backuptest::writeBytes(path, bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
        return path;
    }

    Template rentIn(const std::string& name, std::optional<base::Date> endDate)
    {
        auto owner = account(*context, name, name);
        auto rent = RecurringTransactionsControl().addNewRecurringTransWithTransType("Expense", dec("800"), "Rent",
            at(1, 10, 9), RepeatType::Monthly, endDate, "None", "", false, at(1, 10, 9), owner);
        EXPECT_TRUE(rent);
        EXPECT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            dec("800"), "Rent", at(1, 10, 9), "None", "", "first-" + name, "first-" + name, rent, owner));
        EXPECT_TRUE(context->save().isOk());
        return rent;
    }

    Row rowOn(const Template& rent, base::Date date)
    {
        auto rows = ExpenseControl().getExpenseFromContext(
            context, data::Predicate::format("recurring = %@ AND date = %@", { rent, date }), {});
        EXPECT_EQ(rows.size(), 1u) << dayText(date);
        return rows.empty() ? nullptr : rows.front();
    }

    // How many rows of the account each day holds, by "MM-dd".
    std::map<std::string, int> daysOf(const std::string& accountId)
    {
        std::map<std::string, int> days;
        for (const auto& row : rowsOf(accountId))
            ++days[dayText(row->date("date"))];
        return days;
    }

    Row accountWithId(const std::string& accountId)
    {
        data::FetchRequest request { "Account" };
        request.setPredicate(data::Predicate::format("accountId = %@", { accountId }));
        base::Status error;
        auto accounts = context->executeFetchEx(request, error);
        EXPECT_EQ(accounts.size(), 1u) << accountId;
        return accounts.empty() ? nullptr : accounts.front();
    }

    // The rows of `entity` of the account.
    std::vector<Row> rowsOf(const std::string& accountId, const char* entity = "Expense")
    {
        data::FetchRequest request { entity };
        request.setPredicate(data::Predicate::format("account = %@", { accountWithId(accountId) }));
        base::Status error;
        auto rows = context->executeFetchEx(request, error);
        EXPECT_TRUE(error.isOk()) << error.message();
        return rows;
    }

    std::size_t templatesOf(const std::string& accountId) { return rowsOf(accountId, "RecurringTransactions").size(); }

    // The account's cached expense total, and what its rows dated before tomorrow add up to.
    std::pair<std::string, std::string> totalsOf(const std::string& accountId)
    {
        base::Decimal sum;
        for (const auto& row : rowsOf(accountId)) {
            if (row->date("date") < AccountManager::totalsCountRowsBefore())
                sum = *sum.adding(row->decimal("amount"));
        }
        return { accountWithId(accountId)->decimal("totalExpense").toString(), sum.toString() };
    }

    static TransactionEdit popup(const Row& row, const char* recurringType)
    {
        TransactionEdit edit;
        edit.amount = row->decimal("amount");
        edit.category = row->text("category");
        edit.date = row->date("date");
        edit.comments = row->text("comments");
        edit.recurringType = storetest::repeatType(recurringType);
        edit.endDate = TransactionEditControl::endDateOf(row);
        return edit;
    }
};

// Restoring a backup after an edit of a repeating series used to double it or to lose what was
// deleted: the popup's new repetition made a new template, so the old series came back whole
// beside it (45 rows became 54, two rents on 10 November), and every occurrence of a series the
// live store holds stayed out, so a past row deleted by mistake never came back. An occurrence is
// its series and its day, a series keeps its template through every edit, and the live series
// books its own dates: the restore brings back what was deleted, and no day holds two rows.
TEST_F(RestoreSeriesTest, EditsAfterTheBackupNeitherDoubleTheSeriesNorKeepADeletedOccurrenceOut)
{
    base::Clock::set(at(3, 14, 12));
    const auto june30 = at(6, 30);
    struct Case {
        const char* name;
        std::optional<base::Date> endAtBackup; // the series' end when backed up
        std::function<base::Status(const Template&)> edit;
        const char* comesBack; // the days the restore adds, besides the deleted 10 February
    };
    const std::vector<Case> cases = {
        { "amount", std::nullopt,
            [](const Template& rent) {
                RecurringTemplateEdit::Values values;
                values.amount = dec("850");
                return RecurringTemplateEdit().updateValues(rent, values);
            },
            "" },
        { "end earlier", std::nullopt,
            [&](const Template& rent) { return RecurringTemplateEdit().changeEndDate(rent, june30); }, "" },
        { "end earlier in the popup", std::nullopt,
            [&](const Template& rent) {
                auto row = rowOn(rent, at(3, 10, 9));
                auto edit = popup(row, "Monthly");
                edit.endDate = june30;
                return TransactionEditControl().applyEdit(row, edit);
            },
            "" },
        { "end later", june30,
            [](const Template& rent) { return RecurringTemplateEdit().changeEndDate(rent, at(9, 30)); }, "" },
        { "end Forever", june30,
            [](const Template& rent) { return RecurringTemplateEdit().changeEndDate(rent, std::nullopt); }, "" },
        { "repetition in the popup", std::nullopt,
            [&](const Template& rent) {
                auto row = rowOn(rent, at(3, 10, 9));
                return TransactionEditControl().applyEdit(row, popup(row, "Weekly"));
            },
            "" },
        { "repetition on the recurring screen", std::nullopt,
            [](const Template& rent) { return RecurringTemplateEdit().changeRepeatType(rent, RepeatType::Weekly); },
            "" },
        { "past occurrence deleted", std::nullopt,
            [&](const Template& rent) {
                ExpenseControl().deleteExpense(rowOn(rent, at(1, 10, 9)));
                return context->save();
            },
            "01-10" },
        { "future occurrence deleted", std::nullopt,
            [&](const Template& rent) {
                ExpenseControl().deleteExpense(rowOn(rent, at(6, 10, 9)));
                return context->save();
            },
            "06-10" },
        { "template deleted", std::nullopt,
            [](const Template& rent) { return AutoTransactionController().deleteRecurrTransaction(rent); },
            "04-10, 05-10, 06-10, 07-10, 08-10, 09-10, 10-10, 11-10, 12-10" },
        { "two edits: amount, then repetition in the popup", std::nullopt,
            [&](const Template& rent) {
                RecurringTemplateEdit::Values values;
                values.amount = dec("850");
                if (auto status = RecurringTemplateEdit().updateValues(rent, values); !status.isOk())
                    return status;
                auto row = rowOn(rent, at(4, 10, 9));
                return TransactionEditControl().applyEdit(row, popup(row, "Fortnightly"));
            },
            "" },
    };

    std::vector<Template> rents;
    for (const auto& c : cases)
        rents.push_back(rentIn(c.name, c.endAtBackup));
    ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    (void)AccountManager().getAccountList(); // the app brings the totals to the day
    auto path = backUp();

    std::map<std::string, std::map<std::string, int>> edited;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpenseControl().deleteExpense(rowOn(rents[i], at(2, 10, 9)));
        ASSERT_TRUE(context->save().isOk());
        ASSERT_TRUE(cases[i].edit(rents[i]).isOk());
    }
    ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    for (const auto& c : cases)
        edited[c.name] = daysOf(c.name);

    std::string afterFirst;
    for (int restore = 1; restore <= 2; ++restore) {
        ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
        ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", restore " + std::to_string(restore));
            const auto days = daysOf(c.name);
            std::string doubled, added;
            for (const auto& [day, count] : days) {
                if (count > 1)
                    doubled += day + " ";
                if (!edited[c.name].count(day) && day != "02-10")
                    added += (added.empty() ? "" : ", ") + day;
            }
            EXPECT_EQ(doubled, "") << "no day holds two rows of the series";
            EXPECT_EQ(days.count("02-10"), 1u) << "the deleted past occurrence comes back";
            EXPECT_EQ(added, c.comesBack);
            for (const auto& [day, count] : edited[c.name])
                EXPECT_TRUE(days.count(day)) << day << " stays";
            EXPECT_EQ(templatesOf(c.name), 1u);
            const auto [cached, rows] = totalsOf(c.name);
            EXPECT_EQ(cached, rows) << "the account's total is what its rows up to today add up to";
        }
        if (restore == 1)
            afterFirst = dump(*context);
        else
            EXPECT_EQ(dump(*context), afterFirst) << "a second restore changes nothing";
    }
    // The popup's repetition, as first told: 10 January, then weekly from 10 March to 29 December.
    EXPECT_EQ(rowsOf("repetition in the popup").size(), 45u);
}

} // namespace

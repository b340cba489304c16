#include <functional>

#include "RecurringTestSupport.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringExpenseControl.h"
#include "recurring/RecurringTemplateEdit.h"
#include "recurring/TransactionEditControl.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::joined;
using recurringtest::RecurringTest;
using recurringtest::text;

class FailedRead : public RecurringTest { };

// The paths that delete a template's rows and then delete the template, or move it back, read a
// failed fetch of those rows as "no rows": the template was deleted (its rows after now left
// behind), or moved back over rows still there (booked again beside them on the next pass), the
// save went through and the caller was told it worked. A failed read stops the path, which says
// so and leaves the store as it was.
TEST_F(FailedRead, PathsThatDeleteRowsStopAndSaySoWhenTheRowsCannotBeRead)
{
    using Template = std::shared_ptr<RecurringTransactions>;
    using Row = std::shared_ptr<data::Object>;
    auto popup = [](const Row& row, const char* recurringType) {
        TransactionEdit edit;
        edit.amount = row->decimal("amount");
        edit.category = row->text("category");
        edit.date = row->date("date");
        edit.comments = row->text("comments");
        edit.recurringType = storetest::repeatType(recurringType);
        edit.endDate = TransactionEditControl::endDateOf(row);
        return edit;
    };
    struct Case {
        const char* name;
        std::function<base::Status(const Template&, const Row& marchRow)> run;
    };
    const Case cases[] = {
        { "template deleted",
            [](const Template& rent, const Row&) {
                return AutoTransactionController().deleteRecurrTransaction(rent);
            } },
        { "repetition changed in the popup",
            [&](const Template&, const Row& row) {
                return TransactionEditControl().applyEdit(row, popup(row, "Weekly"));
            } },
        { "repetition ended in the popup",
            [&](const Template&, const Row& row) {
                return TransactionEditControl().applyEdit(row, popup(row, "None"));
            } },
        { "end moved in the popup",
            [&](const Template&, const Row& row) {
                auto edit = popup(row, "Monthly");
                edit.endDate = at(2026, 6, 30);
                return TransactionEditControl().applyEdit(row, edit);
            } },
        { "rows after now purged",
            [](const Template& rent, const Row&) {
                return RecurringExpenseControl().deleteRecurringExpenseAfterCurrentDay({ rent });
            } },
        { "rows after a date deleted",
            [](const Template& rent, const Row&) {
                return RecurringExpenseControl().deleteExpenseForRecurring(rent, base::Clock::now());
            } },
        { "repetition changed on the recurring screen",
            [](const Template& rent, const Row&) {
                return RecurringTemplateEdit().changeRepeatType(rent, RepeatType::Weekly);
            } },
        { "end moved on the recurring screen",
            [](const Template& rent, const Row&) {
                return RecurringTemplateEdit().changeEndDate(rent, at(2026, 6, 30));
            } },
        { "amount changed on the recurring screen",
            [](const Template& rent, const Row&) {
                RecurringTemplateEdit::Values values;
                values.amount = dec("850");
                return RecurringTemplateEdit().updateValues(rent, values);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Monthly rent from 10 January, booked by a pass on 14 March up to the year's end.
        auto account = makeAccount(std::string("Cash ") + c.name);
        base::Clock::set(at(2026, 1, 10, 9));
        auto rent = makeTemplate(account, "Expense", "Monthly", at(2026, 1, 10, 9));
        ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            dec("10"), "Rent", at(2026, 1, 10, 9), "None", "Flat", "1", "1", rent, account));
        ASSERT_TRUE(context->save().isOk());
        base::Clock::set(at(2026, 3, 14, 12));
        ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
        auto march = ExpenseControl().getExpenseFromContext(
            context, data::Predicate::format("recurring = %@ AND date = %@", { rent, at(2026, 3, 10, 9) }), {});
        ASSERT_EQ(march.size(), 1u);
        auto state = [&] {
            return rent->text("recurringType") + " from " + text(rent->date("startDate")) + " booked to "
                + text(rent->date("lastReccurDate")) + (rent->isDeleted() ? " deleted" : "") + ": "
                + joined(rowDates(account, "Expense"));
        };
        const std::string before = state();
        ASSERT_EQ(rowDates(account, "Expense").size(), 12u) << before;

        context->failFetchesOfForTesting("Expense");
        auto status = c.run(rent, march.front());
        context->failFetchesOfForTesting("");
        EXPECT_FALSE(status.isOk());
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(state(), before);
        // The next pass finds nothing to book, and nothing was left to book twice.
        ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
        EXPECT_EQ(state(), before);
    }
}

} // namespace

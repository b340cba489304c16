#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Status.h"

#include "recurring/RecurringPassGate.h"
#include "store/PurseAppModel.h"
#include "store/TransactionSide.h"

// The recurring half of the Expense or Income data access that RecurringExpenseControl and
// RecurringIncomeControl share (the store's ExpenseControl and IncomeControl hold the other half):
// books the due occurrences of the side's templates as rows of that side linked to their
// template, and deletes generated rows again. Made per use; holds nothing. Any thread; the work
// runs under the context's lock.
//
// A template is booked up to its limit: the end of the current financial year (its first
// instant after), or 00:00 of the day after its end date when that comes first. A template whose
// end date has passed is marked expired in the pass that finds it, after its last day has been
// booked, and is skipped from then on. Occurrences are saved together with the template's
// advanced lastReccurDate, a run of them per save.
//
// An operation whose name names its side is written once for both sides, side by side; each class
// has only its own side's name.
template <TransactionSide Side> class RecurringControl {
public:
    using TemplatePtr = std::shared_ptr<RecurringTransactions>;
    using Templates = std::vector<TemplatePtr>;

    // Books every due occurrence of each template, in the given order. Returns at once with
    // AlreadyRunning while another thread runs a recurring pass.
    RecurringPassResult updateRecurringExpense(const Templates& templates) const requires kIsExpense<Side>
    {
        return update(templates, std::nullopt);
    }
    RecurringPassResult updateRecurringIncome(const Templates& templates) const requires kIsIncome<Side>
    {
        return update(templates, std::nullopt);
    }
    // The same with the caller's limit in place of the financial-year end; an end date before
    // the limit is itself the limit.
    RecurringPassResult updateRecurringExpense(
        const Templates& templates, base::Date tillDate) const requires kIsExpense<Side>
    {
        return update(templates, tillDate);
    }
    RecurringPassResult updateRecurringIncome(
        const Templates& templates, base::Date tillDate) const requires kIsIncome<Side>
    {
        return update(templates, tillDate);
    }

    // The date one step of the repeat type after `date`, or nothing for no repetition and unknown
    // texts.
    std::optional<base::Date> getLastRecurringDate(base::Date date, std::string_view recurringType) const;

    // Deletes the template's rows dated after `date` (a row dated exactly then stays), each
    // with its reminder event and its share of the cached total, and saves.
    [[nodiscard]] base::Status deleteExpenseForRecurring(
        const TemplatePtr& recurring, base::Date date) const requires kIsExpense<Side>
    {
        return deleteForRecurring(recurring, date);
    }
    [[nodiscard]] base::Status deleteIncomeForRecurring(
        const TemplatePtr& recurring, base::Date date) const requires kIsIncome<Side>
    {
        return deleteForRecurring(recurring, date);
    }

    // The purges: active templates booked beyond the financial-year end (or beyond now) lose
    // their rows dated after it and restart from 00:00 of its day (or from their occurrence
    // that day at or before it, which stays); one save per template. Wait
    // for a running pass to finish first.
    [[nodiscard]] base::Status deleteRecurringExpenseAfterCurrentFinancialYear(
        const Templates& templates) const requires kIsExpense<Side>
    {
        return purgeAfter(templates, financialYearEnd());
    }
    [[nodiscard]] base::Status deleteRecurringIncomeAfterCurrentFinancialYear(
        const Templates& templates) const requires kIsIncome<Side>
    {
        return purgeAfter(templates, financialYearEnd());
    }
    [[nodiscard]] base::Status deleteRecurringExpenseAfterCurrentDay(
        const Templates& templates) const requires kIsExpense<Side>
    {
        return purgeAfter(templates, base::Clock::now());
    }
    [[nodiscard]] base::Status deleteRecurringIncomeAfterCurrentDay(
        const Templates& templates) const requires kIsIncome<Side>
    {
        return purgeAfter(templates, base::Clock::now());
    }

private:
    RecurringPassResult update(const Templates& templates, std::optional<base::Date> tillDate) const;
    base::Status deleteForRecurring(const TemplatePtr& recurring, base::Date date) const;
    base::Status purgeAfter(const Templates& templates, base::Date limit) const;
    // The first instant after the current financial year.
    static base::Date financialYearEnd();
};

// Both sides are compiled once, in RecurringControl.cpp.
extern template class RecurringControl<TransactionSide::Income>;
extern template class RecurringControl<TransactionSide::Expense>;

#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

#include "recurring/RecurringPassGate.h"
#include "store/PurseAppModel.h"

// The recurring half of the Income data access (the store's IncomeControl holds the other half):
// books the due occurrences of "Income" templates as Income rows linked to their template, and
// deletes generated rows again. Made per use; holds nothing. Any thread; the work runs under the
// context's lock.
//
// A template is booked up to its limit: the end of the current financial year (its first
// instant after), or 00:00 of the day after its end date when that comes first. A template whose
// end date has passed is marked expired in the pass that finds it, after its last day has been
// booked, and is skipped from then on. Occurrences are saved together with the template's
// advanced lastReccurDate, a run of them per save.
class RecurringIncomeControl {
public:
    // Books every due occurrence of each template, in the given order. Returns at once with
    // AlreadyRunning while another thread runs a recurring pass.
    RecurringPassResult updateRecurringIncome(
        const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const;
    // The same with the caller's limit in place of the financial-year end; an end date before
    // the limit is itself the limit.
    RecurringPassResult updateRecurringIncome(
        const std::vector<std::shared_ptr<RecurringTransactions>>& templates, base::Date tillDate) const;

    // The date one step of the repeat type after `date`, or nothing for no repetition and unknown
    // texts.
    std::optional<base::Date> getLastRecurringDate(base::Date date, std::string_view recurringType) const;

    // Deletes the template's rows dated after `date` (a row dated exactly then stays), each
    // with its reminder event and its share of the cached total, and saves.
    [[nodiscard]] base::Status deleteIncomeForRecurring(
        const std::shared_ptr<RecurringTransactions>& recurring, base::Date date) const;

    // The purges: active templates booked beyond the financial-year end (or beyond now) lose
    // their rows dated after it and restart from 00:00 of its day (or from their occurrence
    // that day at or before it, which stays); one save per template. Wait
    // for a running pass to finish first.
    [[nodiscard]] base::Status deleteRecurringIncomeAfterCurrentFinancialYear(
        const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const;
    [[nodiscard]] base::Status deleteRecurringIncomeAfterCurrentDay(
        const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const;
};

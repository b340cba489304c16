#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "recurring/RecurringPassGate.h"
#include "recurring/detail/CatchUp.h"
#include "store/PurseAppModel.h"

namespace recurring::detail {

// The shared body of RecurringIncomeControl and RecurringExpenseControl: turns
// "RecurringTransactions" templates into Income or Expense rows and takes generated rows away
// again. Works in the templates' context, under its lock, on the calling thread.
//
// Each save books a run of occurrences together with the template's lastReccurDate moved to the
// last of them, so the store never holds a booked occurrence without its advanced date or the
// other way round: a process killed between saves neither books an occurrence twice nor skips
// one when it starts again.
class RecurringGenerator {
public:
    enum class Kind { Income, Expense };

    explicit constexpr RecurringGenerator(Kind kind)
        : kind_(kind)
    {
    }

    // Books every due occurrence of each template (the limit is the financial-year end, or
    // `tillDate` when given; see the .cpp). Without `tillDate`, a template booked past the
    // financial-year end (the setting moved it earlier) first loses its rows after that end, as
    // purgeAfter does. Enters the pass gate.
    RecurringPassResult update(
        const std::vector<std::shared_ptr<RecurringTransactions>>& templates, std::optional<base::Date> tillDate) const;

    // Deletes the template's generated rows dated after `date` (rows at `date` stay), each with
    // its reminder and its share of the cached total, and saves. When the rows cannot be read
    // nothing is deleted or saved, and the status says so.
    [[nodiscard]] base::Status deleteForRecurring(
        const std::shared_ptr<RecurringTransactions>& recurring, base::Date date) const;

    // For each active template booked beyond `cut`: deletes its rows dated after `cut` and moves
    // its lastReccurDate back to 00:00 of `cut`'s day, or to its occurrence that day at or before
    // `cut`, which stays booked; in one save per template. A template whose rows cannot be read
    // stays as it is and stops the purge with the reason.
    [[nodiscard]] base::Status purgeAfter(
        const std::vector<std::shared_ptr<RecurringTransactions>>& templates, base::Date cut) const;

    // Books one occurrence of the template on `date` in `account`, with the template's amount,
    // category, reminder and comments. False when the row could not be inserted.
    bool addRow(const std::shared_ptr<RecurringTransactions>& recurring, const std::shared_ptr<AccountRecord>& account,
        base::Date date) const;
    // Deletes one generated row.
    void deleteRow(const std::shared_ptr<data::Object>& row) const;

private:
    // The occurrences the template may book now; sets `expired` to the template's new expired
    // value, or leaves it empty to keep the stored one.
    BookingWindow windowFor(const RecurringTransactions& recurring, base::Date now, base::Date yearEnd,
        std::optional<base::Date> tillDate, std::optional<bool>& expired) const;
    // How one template is caught up in this pass.
    CatchUpSteps stepsFor(const std::shared_ptr<RecurringTransactions>& recurring, base::Date now, base::Date yearEnd,
        std::optional<base::Date> tillDate) const;
    // The template's generated rows dated after `date`; nothing, with `error` set, when they
    // could not be read.
    std::optional<std::vector<std::shared_ptr<data::Object>>> rowsAfter(
        const std::shared_ptr<RecurringTransactions>& recurring, base::Date date, base::Status& error) const;
    std::string_view entity() const { return kind_ == Kind::Income ? "Income" : "Expense"; }

    const Kind kind_;
};

} // namespace recurring::detail

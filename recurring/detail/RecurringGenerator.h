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

    // The generator of a template's rows: Income or Expense, by its transactionType.
    static RecurringGenerator of(const RecurringTransactions& recurring);

    // Books every due occurrence of each template (the limit is the financial-year end, or
    // `tillDate` when given; see the .cpp). Without `tillDate`, every template of the store booked
    // past the financial-year end first loses its rows after that end, as purgeAfter does, when
    // the financial-year setting changed since it was booked (the setting the store's templates
    // are booked under is kept in the standard defaults); under an unchanged setting the clock
    // stood ahead at the booking, and the rows stay (logged). Enters the pass gate.
    RecurringPassResult update(
        const std::vector<std::shared_ptr<RecurringTransactions>>& templates, std::optional<base::Date> tillDate) const;

    // Which of a template's rows deleteRows() takes: those dated after the date, or from it on.
    enum class From { After, AtOrAfter };

    // The one way the app takes a template's generated rows away: deletes those dated after
    // `date` (or at it and after, with From::AtOrAfter), all but `keep`, each with its reminder
    // and its share of the cached total, without saving. When the rows cannot be read nothing is
    // deleted and the status says so: the caller must not go on (delete the template, move its
    // booked-up-to date) as if it had no rows.
    [[nodiscard]] base::Status deleteRows(const std::shared_ptr<RecurringTransactions>& recurring, base::Date date,
        From from = From::After, const std::shared_ptr<data::Object>& keep = nullptr) const;

    // deleteRows() after `date`, then a save (rolled back when it fails).
    [[nodiscard]] base::Status deleteForRecurring(
        const std::shared_ptr<RecurringTransactions>& recurring, base::Date date) const;

    // For each active template booked beyond `cut`: deletes its rows dated after `cut` and moves
    // its lastReccurDate back to 00:00 of `cut`'s day, or to its occurrence that day at or before
    // `cut`, which stays booked; in one save per template. A row the user edited is never deleted:
    // the cut then moves to the last such row, and the rows up to it stay. What each template
    // loses is logged. A template whose rows cannot be read stays as it is and stops the purge
    // with the reason.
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
    // Takes back, as purgeAfter does, what the store's templates booked past `yearEnd` under the
    // other financial-year setting, and keeps the setting they are booked under now; false when
    // the templates could not be read or a purge failed.
    static bool takeBackAfterChangedYear(const std::shared_ptr<data::Context>& context, base::Date yearEnd);
    // purgeAfter's work on one template, under its context's lock, without saving.
    base::Status purgeOne(const std::shared_ptr<RecurringTransactions>& recurring, base::Date cut) const;
    // The template's generated rows dated after `date` (or from it on); nothing, with `error`
    // set, when they could not be read.
    std::optional<std::vector<std::shared_ptr<data::Object>>> rowsFrom(
        const std::shared_ptr<RecurringTransactions>& recurring, base::Date date, From from, base::Status& error) const;
    std::string_view entity() const { return kind_ == Kind::Income ? "Income" : "Expense"; }

    const Kind kind_;
};

} // namespace recurring::detail

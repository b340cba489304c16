#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"
#include "store/PurseAppModel.h"

// What an edit form holds for one stored income or expense when the user taps Done.
struct TransactionEdit {
    std::shared_ptr<AccountRecord> account; // the account to move the row to; nothing: keep its own
    base::Decimal amount;
    std::string category;
    base::Date date;
    std::string comments;
    std::string recurringType = "None"; // "None", "Daily" ... "Yearly"
    std::optional<base::Date> endDate; // the repetition's end; nothing: no end ("Forever")
    std::string notification = "None"; // reminder-offset text, or "None"
};

// Applies an edit of one stored income or expense to the store in one save: the row's values,
// its account, its repetition (a changed repeat type replaces the row's template by one made
// from the edited values, "None" leaves the row without one), the repeat end (the template's rows
// after the end's day go with their reminders, and the template's event rule ends there), and the
// reminder (its calendar event made, moved or removed; a template's event shows the template's
// category and comments, never those of the one occurrence edited). The replaced template's generated rows dated
// after now are removed with it, except the row being edited; its rows up to now stay, and the
// new template counts as booked up to the end of the day of the last of them, so the new series
// books no day, and no stretch of days, the old one has booked already. When the save fails nothing of
// the edit stays, neither in the store nor in the calendar. After a successful save the
// accounts' recent queues are rebuilt and every account's cached totals recomputed.
//
// The reminder of a row lives in its own calendar event while it has no template, and in the
// template's repeating event while it has one. Made per use; holds nothing; main thread or any
// thread (every step runs under the row's context's lock).
class TransactionEditControl {
public:
    // The reminder text the row's reminder comes to ("10 minutes before" ...): its own event's
    // alarm, else its template's; "None" without an event or without calendar access.
    static std::string reminderTextOf(const std::shared_ptr<data::Object>& row);

    // The repeat type of the row's template, or "None"; its end date, or nothing.
    static std::string recurringTypeOf(const std::shared_ptr<data::Object>& row);
    static std::optional<base::Date> endDateOf(const std::shared_ptr<data::Object>& row);

    // Applies the edit (see above). Refuses, changing nothing, an amount not above zero, a
    // repeat end before the date, a row that is gone, a new amount or date for one side of a
    // transfer (TransferLegs::twinBlockingEdit), and a failed save.
    [[nodiscard]] base::Status applyEdit(const std::shared_ptr<data::Object>& row, const TransactionEdit& edit) const;
};

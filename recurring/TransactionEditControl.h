#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"
#include "store/StoredReferences.h"

// What an edit form holds for one stored income or expense when the user taps Done.
struct TransactionEdit {
    std::shared_ptr<AccountRecord> account; // the account to move the row to; nothing: keep its own
    base::Decimal amount;
    std::string category;
    base::Date date;
    std::string comments;
    RepeatType recurringType;
    std::optional<base::Date> endDate; // the repetition's end; nothing: no end ("Forever")
    std::string notification { ReminderOffsets::kNoReminder }; // reminder-offset text, or no reminder
};

// Applies an edit of one stored income or expense to the store in one save: the row's values
// (and its change stamp, modifiedTime),
// its account, its repetition, the repeat end (the template's rows after the end's day go with
// their reminders, and the template's event rule ends there), and the reminder (its calendar
// event made, moved or removed; a template's event shows the template's category and comments,
// never those of the one occurrence edited).
//
// A series keeps its template through every edit, so that its identity (which backups carry and
// a restore matches on) stays: a changed repeat type re-anchors the row's template at the row's
// date with the edited values, as the recurring screen re-anchors it; no repetition removes the template
// and leaves the row on its own; a row without one gets a new template. The template's generated
// rows dated after now are removed, except the row being edited; its rows up to now stay, and the
// re-anchored series counts as booked up to the end of the day of the last of them, so it books
// no day, and no stretch of days, the old rule has booked already. A failed read of the rows to
// remove stops the edit. When the save fails nothing of the edit stays, neither in the store nor
// in the calendar. After a successful save the accounts' recent queues are rebuilt and every
// account's cached totals recomputed.
//
// The reminder of a row lives in its own calendar event while it has no template, and in the
// template's repeating event while it has one. Made per use; holds nothing; main thread or any
// thread (every step runs under the row's context's lock).
class TransactionEditControl {
public:
    // The reminder text the row's reminder comes to ("10 minutes before" ...): its own event's
    // alarm, else its template's; no reminder without an event or without calendar access.
    static std::string reminderTextOf(const std::shared_ptr<data::Object>& row);

    // The repeat type of the row's template (RepeatType::fromText), or no repetition without a
    // template or with a stored text that is no repeat type; its end date, or nothing.
    static RepeatType recurringTypeOf(const std::shared_ptr<data::Object>& row);
    static std::optional<base::Date> endDateOf(const std::shared_ptr<data::Object>& row);

    // Applies the edit (see above). Refuses, changing nothing, an amount not above zero, a
    // repeat end before the date, a row that is gone, a new amount or date for one side of a
    // transfer (TransferLegs::twinBlockingEdit) or one whose other side cannot be read, a failed
    // read of the template's rows and a failed save. The account the row ends in and a changed
    // category are looked up in the edit's own write transaction (StoredReferences): when another
    // program deleted one, nothing changes, the answer is NotFound and `missing`, when given, names
    // what is gone.
    [[nodiscard]] base::Status applyEdit(const std::shared_ptr<data::Object>& row, const TransactionEdit& edit,
        StoredReferences::Missing* missing = nullptr) const;
};

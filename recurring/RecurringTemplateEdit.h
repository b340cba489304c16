#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"
#include "store/RepeatType.h"
#include "store/StoredReferences.h"

// The edits of a repeating income or expense template ("RecurringTransactions") that keep what
// it has booked true. A series is anchored at its startDate and books ahead to the end of the
// financial year, so rows dated after now already exist:
// - a change of what occurrences carry (amount, category, comments) keeps the schedule: the rows
//   after now are replaced by rows of the same dates carrying the new values;
// - a change of repetition re-anchors the series at its next occurrence after now, from which the
//   new repetition runs; the rows after now are replaced by the new series' rows;
// - a new end date drops the rows after its day (Forever drops nothing) and books what is due.
// Rows up to now always stay. Each edit waits for a running recurring pass (RecurringPassGate),
// then writes the template, its rows, its cached totals and its reminder event in one save; a
// failed save rolls all of it back and says why. Made per use; holds nothing. Any thread.
class RecurringTemplateEdit {
public:
    // What an edit changes of the occurrences to come; unset fields stay as they are.
    struct Values {
        std::optional<base::Decimal> amount;
        std::optional<std::string> category;
        std::optional<std::string> comments;
    };

    // Writes the values, rebuilds the reminder event and replaces the rows after now. The
    // template's account and a new category are looked up in the edit's own write transaction:
    // when another program deleted one, nothing is changed and the answer is NotFound, with
    // `missing`, when given, naming it.
    // Requires: an amount, when given, is greater than 0.
    [[nodiscard]] base::Status updateValues(const std::shared_ptr<RecurringTransactions>& recurring,
        const Values& values, StoredReferences::Missing* missing = nullptr) const;

    // Replaces the reminder: a reminder-offset text, or no reminder. The rows stay.
    [[nodiscard]] base::Status updateNotification(
        const std::shared_ptr<RecurringTransactions>& recurring, const std::string& notification) const;

    // A repeat type equal to the stored one changes nothing. Otherwise the series is re-anchored
    // at the old series' next occurrence after now (now, when there is none) and the rows after
    // now are replaced; to no repetition the rows after now go and nothing more is booked.
    [[nodiscard]] base::Status changeRepeatType(
        const std::shared_ptr<RecurringTransactions>& recurring, RepeatType repeatType) const;

    // Sets the end date (nothing: Forever). The rows after the end date's day go; what is due up
    // to it is booked, and a template whose end date has passed is marked expired. Forever clears
    // `expired`.
    [[nodiscard]] base::Status changeEndDate(
        const std::shared_ptr<RecurringTransactions>& recurring, std::optional<base::Date> endDate) const;
};

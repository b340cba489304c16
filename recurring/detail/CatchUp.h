#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "platform/data/Object.h"
#include "recurring/RecurringSeries.h"

namespace recurring::detail {

// Which occurrences a catch-up may book: those at or before `until`, and strictly before
// `before` when it is set (the start of the day after a template's end date).
struct BookingWindow {
    base::Date until;
    std::optional<base::Date> before;

    bool admits(base::Date date) const { return !(date > until) && (!before || date < *before); }
};

// What booking one occurrence came to.
enum class Booking {
    Booked, // booked, or passed over for good
    SeriesEnded, // the template can book nothing more (it was deleted); the save keeps that
    Failed, // a row could not be inserted: the run is undone
};

// What differs between the templates of transactions and the transfer templates.
struct CatchUpSteps {
    const char* lastKey; // the template's date of its last booked occurrence
    const char* claimKey; // the relationship of a RecurringClaim to this kind of template
    std::vector<const char*> accountKeys; // the template's accounts, whose totals a booking changes
    const char* what; // names the work in the log of a failed save
    // Runs once, in the first save: fills missing values and marks the template expired; answers
    // the window to book in, or nothing when the template books nothing. Sets `changed` when it
    // changed the template.
    std::function<std::optional<BookingWindow>(bool& changed)> prepare;
    // Books the occurrence at `date`, unsaved.
    std::function<Booking(base::Date date)> book;
    // Called after each save with its outcome (a failed save has rolled its run back); may be
    // empty.
    std::function<void(bool saved)> afterSave;
};

// The template's series: from its "startDate" (its last booked date when it has none), by its
// "recurringType"; nothing for "None" and unknown types.
std::optional<RecurringSeries> seriesOf(const data::Object& recurring, const char* lastKey);

// The catch-up of one template: books every occurrence of its series (RecurringSeries, from its
// "startDate") after its last booked date that the window admits, in runs of at most
// kOccurrencesPerSave, each run saved together with the template's advanced last date. Works
// under the context's lock, letting others in between two saves. False when a save failed or
// the store's write lock could not be had (that run is rolled back), true when the catch-up is
// done.
//
// Exactly once, whatever else writes the store: each run first claims the template inside the
// write transaction that books it, reading the template's last booked date and its accounts'
// totals back from the file under the write lock, so a run that another context or process
// booked meanwhile is never booked again.
bool catchUp(const std::shared_ptr<data::Object>& recurring, const CatchUpSteps& steps);

} // namespace recurring::detail

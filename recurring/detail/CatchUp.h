#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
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
    std::function<void(const base::Status& saved)> afterSave;
};

// The template's series: from its "startDate" (its last booked date when it has none), by its
// "recurringType" (RepeatType::fromText); nothing for no repetition and unknown types.
std::optional<RecurringSeries> seriesOf(const data::Object& recurring, const char* lastKey);

// One template to catch up, with what its kind needs.
struct CatchUpJob {
    std::shared_ptr<data::Object> recurring;
    CatchUpSteps steps;
};

// The catch-up of templates, in order: books every occurrence of each template's series
// (RecurringSeries, from its "startDate") after its last booked date that its window admits.
// A save books at most kOccurrencesPerSave occurrences, from one template or several in turn,
// together with each template's advanced last date. Works under the templates' context's lock,
// letting others in between two saves. False when a save failed or the store's write lock could
// not be had (that save's run is rolled back and the catch-up stops), true when it is done.
//
// Exactly once, whatever else writes the store: in each save a template is first claimed inside
// the write transaction that books it, its last booked date and its accounts' totals read back
// from the file under the write lock, so what another context or process booked meanwhile is
// never booked again.
bool catchUp(const std::vector<CatchUpJob>& jobs);

} // namespace recurring::detail

#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/data/Context.h"

namespace recurring::detail {

// Saves the context; when the save fails, rolls every unsaved change back (so a half-booked
// occurrence never stays pending) and logs why. Call it under the context's lock.
[[nodiscard]] base::Status saveOrRollBack(const std::shared_ptr<data::Context>& context, const char* what);

// Runs `change` on a template row under its context's lock, with no recurring pass running,
// stamps the row's modifiedTime (unless the change deleted it) and saves; a change that fails
// (returns false) or a failed save rolls everything back. `noun` names the row in the errors
// ("template", "transfer"), `what` names the change in them and in the log.
[[nodiscard]] base::Status editUnderGate(const std::shared_ptr<data::Object>& row, const char* noun, const char* what,
    const std::function<bool(data::Object& row, base::Date now)>& change);
// The same in a write transaction (data::Context::performWriting), where `check` runs first, after
// the row is found there: an answer other than ok is the edit's, and nothing is changed. For what
// the edit refers to that another program may have deleted (StoredReferences).
[[nodiscard]] base::Status editUnderGate(const std::shared_ptr<data::Object>& row, const char* noun, const char* what,
    const std::function<bool(data::Object& row, base::Date now)>& change,
    const std::function<base::Status(data::Context& context)>& check);

// The template's end date; nothing when it has none.
std::optional<base::Date> endDateOf(const data::Object& row);

// A template stored without a reminder gets ReminderOffsets::kNoReminder; true when that changed
// the row.
bool fillMissingNotification(data::Object& row);

// What one save of a template's catch-up did: whether its save (if any) succeeded, and whether
// occurrences are left for another save.
struct SliceOutcome {
    bool saved = true;
    bool more = false;
};

// Books a template's catch-up one save at a time: runs the slice under the context's lock
// (performAndWait) until it reports nothing more, letting others in between two slices. False as
// soon as a slice's save failed, true when the catch-up is done.
bool bookInSlices(const std::shared_ptr<data::Context>& context, const std::function<SliceOutcome()>& slice);

// Called between two saves of a long catch-up: gives a thread that waits for the context's
// lock (a screen on the main thread) the chance to take it before the next run is booked.
void letOthersIn();

// How many occurrences one save books at most, and for how long it books before it saves (at
// least one occurrence, so that every save gets on). Each save is one store transaction that
// holds the context's lock, so a long catch-up lets the screens in between its saves: the time
// keeps a screen's wait within a frame however slow a booking is on this machine.
inline constexpr int kOccurrencesPerSave = 512;
inline constexpr std::chrono::microseconds kBookingTimePerSave { 4000 };

} // namespace recurring::detail

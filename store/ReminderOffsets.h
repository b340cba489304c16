#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reminder-offset texts ("5 minutes before" ... "1 week before") and their alarm offsets, as
// the store needs them to give a transaction's calendar event its alarm, and the text of no
// reminder. A row's or template's "notification" holds kNoReminder or the identifier of its
// calendar event; an entry form passes a reminder text or kNoReminder. Pure; any thread.
class ReminderOffsets {
public:
    // No reminder: what "notification" stores, and the first choice of the reminder pickers.
    static constexpr std::string_view kNoReminder = "None";

    // Does a stored "notification" name a calendar event: neither empty nor kNoReminder.
    static bool namesEvent(std::string_view notification);
    // Is the text kNoReminder?
    static bool isNoReminder(std::string_view text) { return text == kNoReminder; }

    // The reminder pickers' choices: kNoReminder, then the ten texts from "5 minutes before" to
    // "1 week before".
    static std::vector<std::string> choices();

    // The alarm offset in seconds (negative: before the event) of a reminder text. White space
    // at both ends is ignored; no reminder and any other text give 0.
    static double durationForNotification(std::string_view text);
    // The reminder text of exactly this offset; nothing for an offset that is none of the ten.
    static std::optional<std::string_view> notificationForDuration(double seconds);
};

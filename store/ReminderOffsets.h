#pragma once

#include <optional>
#include <string_view>

// The reminder-offset texts ("5 minutes before" ... "1 week before") and their alarm offsets, as
// the store needs them to give a transaction's calendar event its alarm. Pure; any thread.
class ReminderOffsets {
public:
    // The alarm offset in seconds (negative: before the event) of a reminder text. White space
    // at both ends is ignored; "None" and any other text give 0.
    static double durationForNotification(std::string_view text);
    // The reminder text of exactly this offset; nothing for an offset that is none of the ten.
    static std::optional<std::string_view> notificationForDuration(double seconds);
};

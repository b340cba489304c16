#pragma once

#include <string>
#include <string_view>

// Converts reminder-offset texts ("5 minutes before" ... "1 week before") to alarm offsets in
// seconds (negative: before the event) and an alarm's offset back to the text the edit screens
// show. An offset of one of the ten texts converts to text and back unchanged. Stateless; any
// thread.
class NotificationCalculator {
public:
    // The offset of the text, white space at both ends ignored; 0 for no reminder and any other
    // text.
    static double getDurationForNotification(std::string_view text);

    // The display text of an alarm offset, measured in calendar units from now + offset to now:
    // months, else days (7 to 13 days read as one week, 14 or more as whole weeks), else hours,
    // else minutes. The leading blanks belong to the texts and line them up in the lists.
    static std::string getNotificationStringForDuration(double seconds);
};

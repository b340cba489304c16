#pragma once

#include <string>

namespace ui {

// A quick action of the app's launcher entry ("New Expense" of type "expenseType"): what the
// desktop shows and what the app receives when the user picks it. A value.
struct ShortcutItem {
    std::string type;
    std::string localizedTitle;
    std::string localizedSubtitle;
    std::string iconName; // a named image, or empty

    friend bool operator==(const ShortcutItem&, const ShortcutItem&) = default;
};

} // namespace ui

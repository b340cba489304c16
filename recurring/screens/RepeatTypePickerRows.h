#pragma once

#include <optional>
#include <string>
#include <vector>

// The rows of the repeat-type pickers: the nine repeat types in display order (RepeatType), each
// shown localised in a row 40 high and 280 wide. The value a picker reports is the stored English
// text. Plain value; made per picker.
class RepeatTypePickerRows {
public:
    static constexpr double kRowHeight = 40;
    static constexpr double kRowWidth = 280;

    RepeatTypePickerRows();

    int count() const { return static_cast<int>(types_.size()); }
    // The localised title of `row`; nothing outside the list.
    std::optional<std::string> title(int row) const;
    // The stored text of `row`; nothing outside the list.
    std::optional<std::string> type(int row) const;
    // The row of `type`; the first row for a text that is no repeat type.
    int rowOf(const std::string& type) const;

private:
    std::vector<std::string> types_;
};

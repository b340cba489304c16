#pragma once

#include <memory>

namespace ui {
class DatePicker;
class Label;
class View;
}

// Frames the views of the date screen by device type; the screen styles and fills them.
// Stateless; main thread.
class DateViewFactory {
public:
    std::shared_ptr<ui::View> createDateTextView() const;
    std::shared_ptr<ui::Label> createDateLabel(float width) const;
    std::shared_ptr<ui::Label> createDayLabel(float width) const;
    std::shared_ptr<ui::DatePicker> createDatePicker() const;
};

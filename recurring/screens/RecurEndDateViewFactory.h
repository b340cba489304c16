#pragma once

#include <memory>

namespace ui {
class Button;
class DatePicker;
class Label;
class View;
}

// Frames the views of the end-date screen by device type (DeviceInfo): the date box with its date
// and weekday labels, the date picker and the Forever button. Widths follow the app's content
// width; the tablet centres its views on the screen. The screen styles and fills them. Stateless;
// main thread.
class RecurEndDateViewFactory {
public:
    std::shared_ptr<ui::View> createDateBgView() const;
    std::shared_ptr<ui::Label> createDateLabel() const;
    std::shared_ptr<ui::Label> createDayLabel() const;
    std::shared_ptr<ui::DatePicker> createDatePicker() const;
    std::shared_ptr<ui::Button> createForEverButton() const;
};

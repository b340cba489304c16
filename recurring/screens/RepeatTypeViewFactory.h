#pragma once

#include <memory>

namespace ui {
class Label;
class PickerView;
class View;
}

// Frames the views of the repeat-type screen by device type (DeviceInfo): the box of the chosen
// type, its type and description labels (for a box `width` wide) and the picker. Widths follow the
// app's content width; the tablet centres its box and picker on the screen. The screen styles and
// fills the views. Stateless; main thread.
class RepeatTypeViewFactory {
public:
    std::shared_ptr<ui::View> createRepeatBgView() const;
    std::shared_ptr<ui::Label> createRepeatLabel(float width) const;
    std::shared_ptr<ui::Label> createRepeatDescLabel(float width) const;
    std::shared_ptr<ui::PickerView> createPicker() const;
};

#pragma once

#include <memory>

namespace ui {
class Label;
class PickerView;
class View;
}

// Frames the views of the reminder screen by device type; the screen styles and fills them.
// Stateless; main thread.
class NotificationSelViewFactory {
public:
    std::shared_ptr<ui::View> createRepeatBgView() const;
    std::shared_ptr<ui::Label> createRepeatLabel(float width) const;
    std::shared_ptr<ui::Label> createRepeatDescLabel(float width) const;
    std::shared_ptr<ui::PickerView> createPicker() const;
};

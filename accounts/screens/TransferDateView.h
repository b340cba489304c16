#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/Date.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class DatePicker;
}

// The small date popup of the transfer popup: a date wheel with Save and Cancel, and, for the end
// of a repetition, a "Forever" button. Save answers the date (or Forever); Cancel answers nothing.
// Main thread; made with make(), then added over the transfer popup.
class TransferDateView : public ui::View {
public:
    // A modal key scope while it shows: Enter is saveButtonTapped, Escape is cancelButtonTapped.
    bool performDefaultAction() override
    {
        saveButtonTapped();
        return true;
    }
    bool performCancelAction() override
    {
        cancelButtonTapped();
        return true;
    }
    // The date chosen, or nothing for "Forever".
    using Completion = std::function<void(std::optional<base::Date> date)>;

    static std::shared_ptr<TransferDateView> make(
        const ui::Rect& frame, base::Date date, bool showForever, Completion completion);
    explicit TransferDateView(const ui::Rect& frame);

    ui::DatePicker& datePicker() const { return *picker_; }
    void saveButtonTapped();
    void foreverButtonTapped();
    void cancelButtonTapped();

protected:
    void layoutSubviews() override;

private:
    void build(bool showForever);
    void close();

    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::DatePicker> picker_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> foreverButton_; // empty unless the end of a repetition is chosen
    Completion completion_;
};

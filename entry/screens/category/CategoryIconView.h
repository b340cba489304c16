#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
}

// A small tile that shows one category icon of its kind's table, with a button over it for the
// host to act on. No screen of the app makes one; a host makes it with its frame and kind and
// sets the icon. Main thread.
class CategoryIconView : public ui::View {
public:
    CategoryIconView(const ui::Rect& frame, bool isExpense);

    // Shows the icon of a 1-based index of the kind's table (0: the "others" icon).
    void setIconIdx(std::int64_t iconIdx);
    bool isExpense() const { return isExpense_; }

private:
    std::shared_ptr<ui::View> iconView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> button_;

protected:
    void layoutSubviews() override;

private:
    const bool isExpense_;
};

#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace ui {
class ImageView;
class Label;
}

// The themed back button of pushed and modal screens: the "back" arrow 12 points in, vertically
// centred, then the title 5 points after it, both in the theme's accent colour at the moment the
// button is made. The caller adds the action. Main thread; made with std::make_shared.
class VXBackButton : public ui::Button {
public:
    static constexpr double kArrowX = 12;
    static constexpr double kTitleGap = 5;

    VXBackButton(const ui::Rect& frame, const std::string& title);

    void setBackImgColor(ui::Color color);
    void setLabelColor(ui::Color color);

    ui::ImageView& backImageView() const { return *backImageView_; }
    ui::Label& backBtnLbl() const { return *backBtnLbl_; }

private:
    std::shared_ptr<ui::ImageView> backImageView_;
    std::shared_ptr<ui::Label> backBtnLbl_;
};

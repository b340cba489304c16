#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

// The floating "New Category" button of the category grids: a pill in the accent colour with a
// "+" and its text. While its grid is scrolled down it shrinks to the round "+" alone (0.1 s);
// back at the top it reads "New Category" again. Its owner places it by its right edge.
class CategoryAddButton : public ui::View {
public:
    static constexpr double kHeight = 40;
    static constexpr double kWideWidth = 170;
    static constexpr double kNarrowWidth = 40;

    explicit CategoryAddButton(std::function<void()> tapped);

    // Follows the grid's vertical offset: above 0 narrow and without text, else wide with it. The
    // owner sets the frame of the new width (currentWidth).
    void followScrollOffset(double offsetY);
    double currentWidth() const { return width_; }
    std::string text() const;
    void setColors();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::ImageView> addButtonImgView_;
    std::shared_ptr<ui::Label> addButtonLabel_;
    double width_ = kWideWidth;
};

#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {
class Image;
}
class HomeScreenLayout;

// Turns the account pager's layout numbers into frames, for the screen width W of the moment it
// is made (make a new one after the width changes). IW and IH are the page image's size, T and L
// the top and left margins. Main thread.
class HomeScreenLayoutContainer {
public:
    HomeScreenLayoutContainer();

    const std::shared_ptr<ui::Image>& accBalImage() const { return accountImg_; }

    ui::Rect scrollViewFrame() const; // (0, T, W, IH)
    ui::Rect accBalImageViewFrame(int page) const; // (W × page + L, 0, IW, IH)
    ui::Rect accBalLblFrame(double width) const; // (0, 5, width, 40)
    ui::Rect amountLblFrame(double width) const; // (20, 40, width − 40, IH − 40)
    ui::Rect accBalAnimatorFrame() const; // (L, T / 2, IW, IH)
    ui::Rect pageCtrlFrame() const; // (0, IH + T + 10, W, 20)
    ui::Rect incomeExpenseBtnFrame() const; // ((W − 200) / 2, income y, 200, button height)
    ui::Rect incomeExpenseLabelFrame(double y) const; // (0, y − 70, W, 60)
    ui::Rect incomeBtnFrame() const; // (income x, income y, W / 2, button height)
    ui::Rect expenseBtnFrame() const; // (expense x, expense y, W / 2, button height)
    ui::Rect incBtnLblFrame(double y) const; // (0, y − 50, W / 2, 20)
    ui::Rect expBtnLblFrame(double y) const; // (W / 2, y − 50, W / 2, 20)

    const std::shared_ptr<HomeScreenLayout>& homeScreenLayout() const { return homeScreenLayout_; }
    double screenWidth() const { return width_; }

private:
    ui::Size imageSize() const;

    std::shared_ptr<HomeScreenLayout> homeScreenLayout_;
    std::shared_ptr<ui::Image> accountImg_;
    double width_ = 0;
};

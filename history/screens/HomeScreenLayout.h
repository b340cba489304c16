#pragma once

#include <memory>

#include "history/screens/LayoutData.h"

class LayoutCalculator;

// Reads the account pager's layout numbers from the calculator that suits the device
// (LayoutFactory). Main thread.
class HomeScreenLayout {
public:
    HomeScreenLayout();

    std::shared_ptr<ui::Image> getAccountImage() const { return layoutData_.account_image_; }
    float getAccountTopMargin() const { return layoutData_.top_margin_; }
    float getAccountLeftMargin() const { return layoutData_.left_margin_; }
    float getIncomeX() const { return layoutData_.income_x_; }
    float getIncomeY() const { return layoutData_.income_y_; }
    float getExpenseX() const { return layoutData_.expense_x_; }
    float getExpenseY() const { return layoutData_.expense_y_; }
    float getButtonHeight() const { return layoutData_.button_height_; }

    const std::shared_ptr<LayoutCalculator>& layoutCalc() const { return layoutCalc_; }

private:
    std::shared_ptr<LayoutCalculator> layoutCalc_;
    LayoutData layoutData_;
};

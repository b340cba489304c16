#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class CountingLabel;
class ImageView;
class Label;
class PageControl;
class ScrollView;
class View;
}

// Builders of the account pager's parts with frames chosen by device class (DeviceInfo's texts:
// "iPhone", "iPhone 5", "iPhone 6", "iPhone 6 Plus", "iPhone X", "iPad"). The pager keeps one but
// lays itself out through HomeScreenLayoutContainer. Main thread.
class AccountViewFactory {
public:
    // Height of the pager for the device class: 206 "iPhone 6", 232 "iPhone 6 Plus", 224
    // "iPhone X", 233 "iPad", 194 for "iPhone", "iPhone 5" and any other text.
    static double createScrollViewHt(const std::string& deviceType);
    // The full-screen backdrop image name for the device class, or empty for an unknown one.
    static std::string backgroundImageName(const std::string& deviceType);

    std::shared_ptr<ui::ScrollView> createScrollView(const std::string& deviceType, double width) const;
    std::shared_ptr<ui::Button> createIncomeButton(double width, double y) const;
    std::shared_ptr<ui::Button> createExpenseButton(double width, double y) const;
    std::shared_ptr<ui::Label> createIncomeLabel(double width, double y) const;
    std::shared_ptr<ui::Label> createExpenseLabel(double width, double y) const;
    std::shared_ptr<ui::PageControl> createPageControl(const std::string& deviceType, double width) const;
    std::shared_ptr<ui::ImageView> createBackgroundImage(const std::string& deviceType, ui::Size screen) const;
    std::shared_ptr<ui::View> createBalanceView(int page, double width, double height) const;
    std::shared_ptr<ui::Label> createBalanceLabel(double width) const;
    std::shared_ptr<ui::CountingLabel> createCountingLabel(double width, double height) const;
    std::shared_ptr<ui::Label> createChangeLabel(double width, double height) const;
};

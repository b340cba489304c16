#pragma once

#include <memory>

namespace ui {
class Image;
}

// The numbers of the account pager's layout, in points, as a calculator works them out for the
// screen: where the pages start, the page image, and the button row below the pages.
struct LayoutData {
    float income_x_ = 0;
    float income_y_ = 0;
    float expense_x_ = 0;
    float expense_y_ = 0;
    float top_margin_ = 0; // the pages' distance from the top of the view
    float left_margin_ = 0; // a page's distance from the left edge of its screen-wide slot
    float button_height_ = 0;
    std::shared_ptr<ui::Image> account_image_; // the page image, or none for an unlisted width
};

#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one highlighted. A tap right of the current dot goes
// one page on, left of it one page back, and sends ValueChanged; setCurrentPage sends nothing.
// Main thread only.
class PageControl : public Control {
public:
    explicit PageControl(const Rect& frame = {});

    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    // Kept within 0 and numberOfPages − 1.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    Color pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
    void setPageIndicatorTintColor(std::optional<Color> color);
    Color currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> color);

    // The size of the dots of `pages` pages.
    static Size sizeForNumberOfPages(int pages);
    Rect dotRect(int page) const;

    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void endTracking(const Touch* touch) override;

private:
    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    Color pageIndicatorTintColor_;
    Color currentPageIndicatorTintColor_;
};

} // namespace ui

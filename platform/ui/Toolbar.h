#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace ui {

// A bar of items, 44 points high, laid out left to right with 8 points at either end: fixed
// spaces and items take their width, flexible spaces share what is left. It draws its bar tint
// (light grey when none) with a hairline along the top. Main thread only.
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    // The bar's colour when it has no tint of its own.
    static constexpr Color kDefaultBarColor = Color::fromRGBA8(247, 247, 247);

    explicit Toolbar(const Rect& frame = {});

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);

    Size sizeThatFits(Size size) const override { return { size.width, kHeight }; }
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::optional<Color> barTintColor_;
};

} // namespace ui

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

class TabBarItem;

// How a tab bar looks: its fill and the colour of item titles and template images per state.
// Unset colours take the bar's defaults (grey items, the tint colour for the selected one).
struct TabBarAppearance {
    std::optional<Color> backgroundColor;
    std::optional<Color> normalItemColor; // titles and template icons of unselected items
    std::optional<Color> selectedItemColor;

    friend bool operator==(const TabBarAppearance&, const TabBarAppearance&) = default;
};

// The row of tabs at the bottom of a tab bar controller: one button per item, an icon over a
// title, the selected one in the selected colour. A tap asks the owner (onTap) and does not
// change the selection itself. The bar reaches down over the home-indicator area; its items sit
// in the 49 points above. Main thread only.
class TabBar : public View {
public:
    static constexpr double kContentHeight = 49;

    explicit TabBar(const Rect& frame = {});
    ~TabBar() override;

    // The items must outlive their time on the bar; the tab bar controller sees to it.
    void setItems(std::vector<TabBarItem*> items);
    const std::vector<TabBarItem*>& items() const { return items_; }
    void setSelectedIndex(std::optional<std::size_t> index);
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    // The button of item `index` (for tests and the app shell); nullptr past the end.
    View* itemView(std::size_t index) const;
    // Where item `index` draws its title, in the bar's coordinates (empty past the end), and in
    // what font.
    Rect titleRect(std::size_t index) const;
    static Font titleFont();
    void setTapHandler(std::function<void(std::size_t index)> handler) { onTap_ = std::move(handler); }

    const TabBarAppearance& standardAppearance() const { return standard_; }
    void setStandardAppearance(TabBarAppearance appearance);
    // Kept for bars over scrolled-to-the-edge content; this bar always shows the standard look.
    const TabBarAppearance& scrollEdgeAppearance() const { return scrollEdge_; }
    void setScrollEdgeAppearance(TabBarAppearance appearance) { scrollEdge_ = std::move(appearance); }

    Color itemColor(bool selected) const;
    static double heightForBottomInset(double bottomInset) { return bottomInset + kContentHeight; }

    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void layoutSubviews() override;

private:
    void rebuild();

    std::vector<TabBarItem*> items_;
    std::vector<std::shared_ptr<View>> buttons_;
    std::optional<std::size_t> selected_;
    std::function<void(std::size_t)> onTap_;
    TabBarAppearance standard_;
    TabBarAppearance scrollEdge_;
};

} // namespace ui

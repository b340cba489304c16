#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Appearance.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationItem;

namespace detail {
    class TitleButton;
}

// The bar at the top of a navigation controller: the top item's title (or title view) in the
// middle, its left items or a back button (titled after the item below) at the left and its right
// items at the right. The bar reaches up under the status bar; its items sit in the 44 points
// below. Takes the navigation-bar defaults of ui::Appearance when made. Main thread only.
class NavigationBar : public View {
public:
    static constexpr double kContentHeight = 44;

    explicit NavigationBar(const Rect& frame = {});
    ~NavigationBar() override;

    // What the bar shows: the top item and the one below it (for the back button; none at the
    // root). The items must outlive their time on the bar; the navigation controller sees to it.
    void setItems(NavigationItem* top, NavigationItem* previous);
    NavigationItem* topItem() const { return top_; }
    // Called when the back button is tapped.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // The back button, when one shows (tests and the app shell find it through this).
    View* backButton() const;

    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    bool showsShadow() const { return showsShadow_; }
    void setShowsShadow(bool shows);

    // The bar's height for a view whose top safe-area inset is `topInset`.
    static double heightForTopInset(double topInset) { return topInset + kContentHeight; }

    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    // Joining a window lays the control out again, which takes the appearance defaults once more.
    void didMoveToWindow() override;
    void layoutSubviews() override;

private:
    void rebuild();
    Size itemSize(const View& item) const;
    Font titleFont() const;
    void followAppearance();

    NavigationBarAppearance takenAppearance_; // the defaults the bar was made with
    unsigned settledGeneration_ = 0; // the Appearance::generation() last taken in a window; 0: none yet
    NavigationItem* top_ = nullptr;
    NavigationItem* previous_ = nullptr;
    std::function<void()> backAction_;
    std::optional<Color> barTintColor_;
    TitleTextAttributes titleAttributes_;
    bool translucent_ = true;
    bool showsShadow_ = true;
    std::shared_ptr<detail::TitleButton> backButton_;
    std::shared_ptr<detail::TitleButton> titleLabel_;
    std::vector<std::shared_ptr<View>> shownItems_; // the item views now in the bar
};

} // namespace ui

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/TitleTextAttributes.h"

namespace ui {

enum class BarButtonItemStyle { Plain, Done };
enum class BarButtonSystemItem { Done, Cancel, Save, Edit, Add, FlexibleSpace, FixedSpace };

// One item of a toolbar or a navigation bar: a title, an image or a custom view, or a flexible or
// fixed space. It is itself a control: a tap sends TouchUpInside, and the action given at creation
// runs then. Titles and images are drawn in the tint colour (the Done style in a heavier weight)
// unless title attributes say otherwise. Tint and title attributes start from
// Appearance::barButtonItem(). Main thread only.
class BarButtonItem : public Control {
public:
    using ItemAction = std::function<void(BarButtonItem& item)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style, ItemAction action);
    static std::shared_ptr<BarButtonItem> withImage(
        std::shared_ptr<Image> image, BarButtonItemStyle style, ItemAction action);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, ItemAction action = {});
    static std::shared_ptr<BarButtonItem> flexibleSpace();
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    BarButtonItem();

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<View>& customView() const { return customView_; }

    // An item around a custom control leaves the focus stop to that control.
    bool acceptsFocus() const override;
    bool focusChainEntersSubviews() const override { return customView_ != nullptr; }
    void setCustomView(std::shared_ptr<View> view);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    void setTitleTextAttributes(TitleTextAttributes attributes, ControlState state = ControlState::Normal);
    // The attributes kept for `state`: Disabled if it holds Disabled, else Highlighted if it holds
    // Highlighted, else Normal.
    TitleTextAttributes titleTextAttributes(ControlState state = ControlState::Normal) const;

    bool isFlexibleSpace() const { return space_ == Space::Flexible; }
    bool isFixedSpace() const { return space_ == Space::Fixed; }
    // A fixed space's width, or a title or image item's own width (0: as wide as its content).
    double width() const { return width_; }
    void setWidth(double width);

    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void layoutSubviews() override;
    void tintColorDidChange() override { setNeedsDisplay(); }

private:
    enum class Space { None, Flexible, Fixed };
    gfx::TextStyle titleStyle() const;

    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<View> customView_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    TitleTextAttributes normalAttributes_;
    TitleTextAttributes disabledAttributes_;
    TitleTextAttributes highlightedAttributes_;
    Space space_ = Space::None;
    double width_ = 0;
};

} // namespace ui

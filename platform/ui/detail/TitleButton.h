#pragma once

#include <string>

#include "platform/gfx/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

namespace ui::detail {

// The plain text buttons of the controllers' chrome (the back button, bar titles made from text,
// alert actions): one line of text in the tint colour (or a colour of its own), dimmed while
// highlighted and grey while disabled. Its accessibility label is its text. Main thread only.
class TitleButton : public Control {
public:
    TitleButton(std::string title, Font font);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    void setFont(Font font);
    // Nothing: the tint colour.
    void setTitleColor(std::optional<Color> color);
    void setAlignment(gfx::TextAlignment alignment);
    // Draws a "<" chevron before the text (back buttons).
    void setShowsBackChevron(bool shows);

    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override { return title_; }
    void draw(gfx::Context& context, const Rect& dirty) override;

private:
    gfx::TextStyle style() const;
    double chevronWidth() const;

    std::string title_;
    Font font_;
    std::optional<Color> titleColor_;
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Center;
    bool showsBackChevron_ = false;
};

} // namespace ui::detail

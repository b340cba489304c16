#pragma once

#include <optional>

#include "platform/ui/Appearance.h"
#include "platform/ui/Control.h"

namespace ui {

// An on/off switch, 51 × 31 points whatever frame it is given (its origin is kept). A tap flips
// it; dragging the thumb to the other side and letting go there flips it too. Either sends
// ValueChanged; setOn from code sends nothing. Its colours start from Appearance::switchControl().
// Main thread only.
class Switch : public Control {
public:
    static constexpr Size kSize = { 51, 31 };

    explicit Switch(const Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);

    // The track's colour when on (system green by default) and the thumb's (white).
    Color onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<Color> color);
    Color thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::optional<Color> color);

    Rect trackRect() const;
    Rect thumbRect() const;

    Size sizeThatFits(Size size) const override
    {
        (void)size;
        return kSize;
    }
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    // Space and Enter toggle it as a tap does.
    bool activateByKey() override;
    // The thumb's shadow reaches past the bounds.
    Rect drawingArea() const override;
    // Joining a window lays the control out again, which takes the appearance defaults once more.
    void didMoveToWindow() override;
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch* touch) override;
    void cancelTracking() override;
    void layoutSubviews() override;

private:
    SwitchAppearance takenAppearance_; // the defaults the switch was made with
    unsigned settledGeneration_ = 0; // the Appearance::generation() last taken in a window; 0: none yet
    bool on_ = false;
    Color onTintColor_;
    Color thumbTintColor_;
    double startX_ = 0; // where the tracked touch went down
    bool dragged_ = false;
    std::optional<bool> dragSide_; // the side the thumb is dragged to, while dragging
};

} // namespace ui

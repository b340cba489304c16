#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/gfx/Path.h"
#include "platform/ui/AnimationCurve.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {

class View;

// Corners of a view's bounds, combined with | for Layer::setMaskedCorners. "Min Y" is the top edge.
enum class CornerMask : unsigned {
    None = 0,
    MinXMinY = 1, // top left
    MaxXMinY = 2, // top right
    MinXMaxY = 4, // bottom left
    MaxXMaxY = 8, // bottom right
    All = 15,
};
constexpr CornerMask operator|(CornerMask a, CornerMask b)
{
    return CornerMask(unsigned(a) | unsigned(b));
}
constexpr bool contains(CornerMask mask, CornerMask corner)
{
    return (unsigned(mask) & unsigned(corner)) != 0;
}

// A value animated on a layer by key path, independent of the view's own animations: a spinner's
// endless "transform.rotation", a pulsing "transform.scale", an "opacity" fade, or a key of the
// view's own ("strokeEnd") that its draw() reads through Layer::presentationValue.
struct BasicAnimation {
    std::string keyPath; // "transform.rotation", "transform.scale", "opacity" or a view's own key
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25; // seconds of one pass
    double repeatCount = 1; // passes; kRepeatForever never ends
    bool autoreverses = false; // each pass runs there and back
    AnimationCurve curve = AnimationCurve::Linear;
    std::optional<SpringParameters> spring; // replaces the curve
    std::function<void(bool finished)> completion; // called once: true at the end, false when removed

    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();
};

// The drawing style of one view beyond its background colour: rounded corners, a border, a
// shadow, a mask, plus the key-path animations running on it. Owned by its view (View::layer());
// every setter asks the view to redraw (the corners and the mask its subviews too). Paths are in the view's bounds
// coordinates. Main thread only.
class Layer {
public:
    explicit Layer(View& owner);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    // Which corners cornerRadius rounds; All by default.
    CornerMask maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(CornerMask corners);

    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color color);

    // The shadow is drawn only while shadowOpacity > 0. Without a shadow path it follows the shape
    // of what the view draws (background, border, content, subviews).
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color color);
    Size shadowOffset() const { return shadowOffset_; } // default (0, -3)
    void setShadowOffset(Size offset);
    double shadowRadius() const { return shadowRadius_; } // blur radius; default 3
    void setShadowRadius(double radius);
    double shadowOpacity() const { return shadowOpacity_; } // 0 to 1; default 0 (no shadow)
    void setShadowOpacity(double opacity);
    const std::optional<gfx::Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<gfx::Path> path);

    // Only the area inside the mask path is shown (the view and its subviews).
    const std::optional<gfx::Path>& mask() const { return mask_; }
    void setMask(std::optional<gfx::Path> path);

    // The outline of the bounds with the rounded corners applied.
    gfx::Path shapePath() const;

    // Key-path animations. Adding under a key that is in use removes the old one first (its
    // completion gets false).
    void addAnimation(BasicAnimation animation, const std::string& key);
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }
    // Whether a running animation changes what the view draws (a key of the view's own), not only
    // how it is turned, scaled or faded.
    bool animatesContent() const;
    // The value the running animation of `keyPath` has at `now`; nothing when none runs.
    std::optional<double> presentationValue(std::string_view keyPath, base::Date now) const;
    std::optional<double> presentationValue(std::string_view keyPath) const;

    // For the animator: removes the animations that have ended by `now` (all finite ones when
    // animations are instant) and returns their completions for the caller to run.
    std::vector<std::function<void(bool)>> takeFinishedAnimations(base::Date now);
    bool hasFiniteAnimations() const;
    bool hasEndlessAnimations() const;

private:
    struct Running {
        BasicAnimation animation;
        base::Date start;
    };
    void changed();
    // A change of the corners or mask, which clip the subviews too.
    void clipChanged();

    View& owner_;
    double cornerRadius_ = 0;
    CornerMask maskedCorners_ = CornerMask::All;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    Color shadowColor_ = Color::black();
    Size shadowOffset_ = { 0, -3 };
    double shadowRadius_ = 3;
    double shadowOpacity_ = 0;
    std::optional<gfx::Path> shadowPath_;
    std::optional<gfx::Path> mask_;
    std::map<std::string, Running, std::less<>> animations_;
};

} // namespace ui

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace ui {

class ImageView;
class Label;

// Custom buttons show exactly what they are given; system buttons draw their title in the tint
// colour, show their images as templates and fade while pressed.
enum class ButtonType { Custom, System };

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A push button: title, title colour, image and background image per control state. A state
// without its own value falls back to the normal state's (selected and highlighted together fall
// back to selected first). The image sits left of the title; both are centred in the bounds
// less contentEdgeInsets (or aligned as set), and imageEdgeInsets and titleEdgeInsets shift each
// from there. The background image fills the bounds. sizeToFit gives the content's size plus the
// content insets: a button with only an image is as large as its image.
// Touch up inside is the usual action. Main thread only.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = {});
    static std::shared_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::Normal);
    void setImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    void setBackgroundImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    // What is set for exactly `state` or its fallback, as shown in that state.
    std::optional<std::string> titleForState(ControlState state) const;
    Color titleColorForState(ControlState state) const;
    std::shared_ptr<Image> imageForState(ControlState state) const;
    std::shared_ptr<Image> backgroundImageForState(ControlState state) const;
    // The same for the current state.
    std::string currentTitle() const;
    Color currentTitleColor() const;
    std::shared_ptr<Image> currentImage() const;
    std::shared_ptr<Image> currentBackgroundImage() const;

    // The views that show the title and the image; style the title's font through titleLabel().
    Label& titleLabel() const { return *titleLabel_; }
    ImageView& imageView() const { return *imageView_; }

    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(EdgeInsets insets);
    EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(EdgeInsets insets);
    EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(EdgeInsets insets);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    // A pressed custom button without a highlighted image darkens its image; on by default.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    // A disabled button without a disabled image fades its image; on by default.
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    // Where layout puts the image and the title, in bounds coordinates.
    Rect imageRectForContentRect(const Rect& contentRect) const;
    Rect titleRectForContentRect(const Rect& contentRect) const;
    Rect contentRect() const;

    Size sizeThatFits(Size size) const override;
    // Its own label, else its title, else what the views inside it say (a row drawn with labels
    // of its own): what a reader of the screen names it by.
    std::string accessibilityLabel() const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void layoutSubviews() override;
    void stateDidChange() override;
    void tintColorDidChange() override;

private:
    template <typename T> static const T* lookup(const std::map<unsigned, T>& table, ControlState state);
    Size imageSize() const;
    Size titleSize() const;
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgroundImages_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Image> shownImage_; // the state's image as set, before any template conversion
};

} // namespace ui

#include "platform/ui/Button.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/gfx/Context.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {

    // What a button holds for `state` alone (no fallback to the normal state's), nothing when none.
    template <typename Value> std::optional<Value> held(const std::map<unsigned, Value>& values, ControlState state)
    {
        auto found = values.find(unsigned(state));
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }

    // A pressed system button and a disabled button's image show at these alphas.
    constexpr double kSystemPressedAlpha = 0.2;
    constexpr double kDisabledImageAlpha = 0.4;
    constexpr double kSystemFontSize = 15;

    Rect shifted(const Rect& rect, EdgeInsets insets)
    {
        return Rect(
            rect.x() + insets.left - insets.right, rect.y() + insets.top - insets.bottom, rect.width(), rect.height());
    }

} // namespace

Button::Button(ButtonType type, const Rect& frame)
    : Control(frame)
    , type_(type)
    , titleLabel_(std::make_shared<Label>())
    , imageView_(std::make_shared<ImageView>())
{
    titleLabel_->setFont(type == ButtonType::System ? Font::systemFontOfSize(kSystemFontSize, gfx::FontWeight::Medium)
                                                    : Font::systemFontOfSize(kSystemFontSize));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    imageView_->setContentMode(ContentMode::Center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refresh();
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type)
{
    return std::make_shared<Button>(type);
}

template <typename T> const T* Button::lookup(const std::map<unsigned, T>& table, ControlState state)
{
    auto find = [&](ControlState s) -> const T* {
        auto it = table.find(unsigned(s));
        return it == table.end() ? nullptr : &it->second;
    };
    if (auto* exact = find(state))
        return exact;
    // Selected and highlighted together fall back to selected; a disabled state keeps its flag.
    if (contains(state, ControlState::Selected)) {
        if (auto* selected = find(ControlState::Selected))
            return selected;
    }
    if (contains(state, ControlState::Disabled)) {
        if (auto* disabled = find(ControlState::Disabled))
            return disabled;
    }
    return find(ControlState::Normal);
}

void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    if (held(titles_, state) == title)
        return;
    if (title)
        titles_[unsigned(state)] = std::move(*title);
    else
        titles_.erase(unsigned(state));
    refresh();
}

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    if (held(titleColors_, state) == color)
        return;
    if (color)
        titleColors_[unsigned(state)] = *color;
    else
        titleColors_.erase(unsigned(state));
    refresh();
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state)
{
    if (held(images_, state).value_or(nullptr) == image)
        return;
    if (image)
        images_[unsigned(state)] = std::move(image);
    else
        images_.erase(unsigned(state));
    refresh();
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state)
{
    if (held(backgroundImages_, state).value_or(nullptr) == image)
        return;
    if (image)
        backgroundImages_[unsigned(state)] = std::move(image);
    else
        backgroundImages_.erase(unsigned(state));
    refresh();
}

std::optional<std::string> Button::titleForState(ControlState state) const
{
    auto* title = lookup(titles_, state);
    return title ? std::optional(*title) : std::nullopt;
}

Color Button::titleColorForState(ControlState state) const
{
    if (auto* color = lookup(titleColors_, state))
        return *color;
    if (type_ == ButtonType::Custom)
        return Color::white();
    return contains(state, ControlState::Disabled) ? chrome::kDisabledTextColor : tintColor();
}

std::shared_ptr<Image> Button::imageForState(ControlState state) const
{
    auto* image = lookup(images_, state);
    return image ? *image : nullptr;
}

std::shared_ptr<Image> Button::backgroundImageForState(ControlState state) const
{
    auto* image = lookup(backgroundImages_, state);
    return image ? *image : nullptr;
}

std::string Button::currentTitle() const
{
    return titleForState(state()).value_or("");
}
Color Button::currentTitleColor() const
{
    return titleColorForState(state());
}
std::shared_ptr<Image> Button::currentImage() const
{
    return imageForState(state());
}
std::shared_ptr<Image> Button::currentBackgroundImage() const
{
    return backgroundImageForState(state());
}

void Button::setContentEdgeInsets(EdgeInsets insets)
{
    if (insets == contentEdgeInsets_)
        return;
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(EdgeInsets insets)
{
    if (insets == titleEdgeInsets_)
        return;
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets)
{
    if (insets == imageEdgeInsets_)
        return;
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    if (alignment == horizontalAlignment_)
        return;
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment)
{
    if (alignment == verticalAlignment_)
        return;
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    if (adjusts == adjustsImageWhenHighlighted_)
        return;
    adjustsImageWhenHighlighted_ = adjusts;
    refresh();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    if (adjusts == adjustsImageWhenDisabled_)
        return;
    adjustsImageWhenDisabled_ = adjusts;
    refresh();
}

void Button::stateDidChange()
{
    refresh();
}

void Button::tintColorDidChange()
{
    refresh();
}

// Pushes the current state's title, colour and image into the subviews.
void Button::refresh()
{
    ControlState current = state();
    std::string title = currentTitle();
    bool titleChanged = title != titleLabel_->text();
    titleLabel_->setText(title);
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setHidden(title.empty());

    auto image = currentImage();
    bool imageChanged = image != shownImage_;
    if (imageChanged) {
        shownImage_ = image;
        // A system button shows its images as templates in its tint colour.
        if (image && type_ == ButtonType::System && image->renderingMode() == ImageRenderingMode::Automatic)
            image = image->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate);
        imageView_->setImage(image);
    }
    imageView_->setHidden(!shownImage_);

    bool pressed = contains(current, ControlState::Highlighted);
    bool ownHighlightImage = images_.contains(unsigned(ControlState::Highlighted))
        || (isSelected() && images_.contains(unsigned(ControlState::Selected | ControlState::Highlighted)));
    imageView_->darkened_
        = type_ == ButtonType::Custom && pressed && adjustsImageWhenHighlighted_ && !ownHighlightImage;
    bool ownDisabledImage = images_.contains(unsigned(ControlState::Disabled));
    imageView_->setAlpha(!isEnabled() && adjustsImageWhenDisabled_ && !ownDisabledImage ? kDisabledImageAlpha : 1);
    imageView_->setNeedsDisplay();

    // A pressed system button fades its content; a custom one relies on its highlighted values.
    double contentAlpha = type_ == ButtonType::System && pressed ? kSystemPressedAlpha : 1;
    titleLabel_->setAlpha(contentAlpha);
    if (type_ == ButtonType::System)
        imageView_->setAlpha(imageView_->alpha() * contentAlpha);

    if (titleChanged || imageChanged)
        setNeedsLayout();
    setNeedsDisplay();
}

Size Button::imageSize() const
{
    auto image = currentImage();
    return image ? image->size() : Size {};
}

Size Button::titleSize() const
{
    std::string title = currentTitle();
    if (title.empty())
        return {};
    return titleLabel_->sizeThatFits({ 0, 0 });
}

Rect Button::contentRect() const
{
    return bounds().inset(contentEdgeInsets_);
}

namespace {
    // Places a block of `size` in `box` by the button's alignments.
    Rect alignIn(Size size, const Rect& box, ContentHorizontalAlignment h, ContentVerticalAlignment v)
    {
        double x = box.midX() - size.width / 2;
        double y = box.midY() - size.height / 2;
        double width = size.width;
        double height = size.height;
        if (h == ContentHorizontalAlignment::Left)
            x = box.minX();
        else if (h == ContentHorizontalAlignment::Right)
            x = box.maxX() - width;
        else if (h == ContentHorizontalAlignment::Fill) {
            x = box.minX();
            width = box.width();
        }
        if (v == ContentVerticalAlignment::Top)
            y = box.minY();
        else if (v == ContentVerticalAlignment::Bottom)
            y = box.maxY() - height;
        else if (v == ContentVerticalAlignment::Fill) {
            y = box.minY();
            height = box.height();
        }
        return Rect(x, y, width, height);
    }
} // namespace

Rect Button::imageRectForContentRect(const Rect& content) const
{
    Size image = imageSize();
    if (image.width <= 0)
        return {};
    Size title = titleSize();
    double titleWidth = std::min(title.width, std::max(0.0, content.width() - image.width));
    Rect block = alignIn({ image.width + titleWidth, std::max(image.height, title.height) }, content,
        horizontalAlignment_ == ContentHorizontalAlignment::Fill ? ContentHorizontalAlignment::Center
                                                                 : horizontalAlignment_,
        verticalAlignment_);
    Rect rect(block.x(), block.midY() - image.height / 2, image.width, image.height);
    if (verticalAlignment_ == ContentVerticalAlignment::Fill && title.width <= 0)
        rect = Rect(block.x(), content.y(), image.width, content.height());
    return shifted(rect, imageEdgeInsets_);
}

Rect Button::titleRectForContentRect(const Rect& content) const
{
    Size title = titleSize();
    if (title.width <= 0)
        return {};
    Size image = imageSize();
    double width = std::min(title.width, std::max(0.0, content.width() - image.width));
    Rect block = alignIn({ image.width + width, std::max(image.height, title.height) }, content, horizontalAlignment_,
        verticalAlignment_);
    double x = block.x() + image.width;
    if (horizontalAlignment_ == ContentHorizontalAlignment::Fill)
        width = block.width() - image.width;
    Rect rect(x, block.midY() - title.height / 2, width, title.height);
    return shifted(rect, titleEdgeInsets_);
}

void Button::layoutSubviews()
{
    Rect content = contentRect();
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
    if (horizontalAlignment_ == ContentHorizontalAlignment::Fill)
        titleLabel_->setTextAlignment(TextAlignment::Left);
    else
        titleLabel_->setTextAlignment(TextAlignment::Center);
}

Size Button::sizeThatFits(Size) const
{
    Size image = imageSize();
    Size title = titleSize();
    Size content { image.width + title.width, std::max(image.height, title.height) };
    if (content.width <= 0 && content.height <= 0) {
        if (auto background = currentBackgroundImage())
            content = background->size();
    }
    return { content.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
        content.height + contentEdgeInsets_.top + contentEdgeInsets_.bottom };
}

namespace {

    // The names of what `view` shows inside it, in the order of its subviews: a subview with a
    // name gives that, one without gives the names inside it.
    void addNamesInside(const View& view, std::string& names)
    {
        for (const auto& subview : view.subviews()) {
            if (subview->isHidden() || subview->alpha() < 0.01)
                continue;
            auto name = subview->accessibilityLabel();
            if (name.empty()) {
                addNamesInside(*subview, names);
                continue;
            }
            names += (names.empty() ? "" : ", ") + name;
        }
    }

} // namespace

std::string Button::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    if (!own.empty())
        return own;
    if (auto title = currentTitle(); !title.empty())
        return title;
    std::string inside;
    addNamesInside(*this, inside);
    return inside;
}

void Button::draw(gfx::Context& context, const Rect&)
{
    auto background = currentBackgroundImage();
    if (!background)
        return;
    bool isTemplate = background->renderingMode() == ImageRenderingMode::AlwaysTemplate;
    background->draw(context, bounds(), isTemplate ? std::optional<Color>(tintColor()) : std::nullopt);
}

} // namespace ui

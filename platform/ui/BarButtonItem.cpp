#include "platform/ui/BarButtonItem.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Chrome.h"

namespace ui {
namespace {

    constexpr double kItemPadding = 8;
    constexpr double kItemFontSize = 17;

    std::string systemTitle(BarButtonSystemItem item)
    {
        switch (item) {
        case BarButtonSystemItem::Done:
            return "Done";
        case BarButtonSystemItem::Cancel:
            return "Cancel";
        case BarButtonSystemItem::Save:
            return "Save";
        case BarButtonSystemItem::Edit:
            return "Edit";
        case BarButtonSystemItem::Add:
            return "+";
        default:
            return {};
        }
    }

} // namespace

BarButtonItem::BarButtonItem()
{
    const auto& appearance = Appearance::barButtonItem();
    if (appearance.tintColor)
        setTintColor(appearance.tintColor);
    normalAttributes_ = appearance.normalTitleTextAttributes;
    highlightedAttributes_ = appearance.highlightedTitleTextAttributes;
    disabledAttributes_ = appearance.disabledTitleTextAttributes;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, ItemAction action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->setTitle(std::move(title));
    item->setStyle(style);
    if (action)
        item->addAction(
            [action](Control& sender) { action(static_cast<BarButtonItem&>(sender)); }, ControlEvents::TouchUpInside);
    item->sizeToFit();
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(
    std::shared_ptr<Image> image, BarButtonItemStyle style, ItemAction action)
{
    auto item = withTitle({}, style, std::move(action));
    item->setImage(std::move(image));
    item->sizeToFit();
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->setCustomView(std::move(view));
    item->sizeToFit();
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem systemItem, ItemAction action)
{
    if (systemItem == BarButtonSystemItem::FlexibleSpace)
        return flexibleSpace();
    if (systemItem == BarButtonSystemItem::FixedSpace)
        return fixedSpace(0);
    bool heavy = systemItem == BarButtonSystemItem::Done || systemItem == BarButtonSystemItem::Save;
    return withTitle(
        systemTitle(systemItem), heavy ? BarButtonItemStyle::Done : BarButtonItemStyle::Plain, std::move(action));
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace()
{
    auto item = std::make_shared<BarButtonItem>();
    item->space_ = Space::Flexible;
    item->setUserInteractionEnabled(false);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    auto item = std::make_shared<BarButtonItem>();
    item->space_ = Space::Fixed;
    item->width_ = width;
    item->setUserInteractionEnabled(false);
    return item;
}

void BarButtonItem::setTitle(std::string title)
{
    if (title == title_)
        return;
    title_ = std::move(title);
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsDisplay();
}

void BarButtonItem::setImage(std::shared_ptr<Image> image)
{
    if (image == image_)
        return;
    image_ = std::move(image);
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsDisplay();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view)
{
    if (customView_)
        customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_)
        addSubview(customView_);
    setNeedsLayout();
}

void BarButtonItem::setStyle(BarButtonItemStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    setNeedsDisplay();
}

void BarButtonItem::setTitleTextAttributes(TitleTextAttributes attributes, ControlState state)
{
    auto& held = contains(state, ControlState::Disabled) ? disabledAttributes_
        : contains(state, ControlState::Highlighted)     ? highlightedAttributes_
                                                         : normalAttributes_;
    if (held == attributes)
        return;
    held = std::move(attributes);
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsDisplay();
}

TitleTextAttributes BarButtonItem::titleTextAttributes(ControlState state) const
{
    if (contains(state, ControlState::Disabled))
        return disabledAttributes_;
    if (contains(state, ControlState::Highlighted))
        return highlightedAttributes_;
    return normalAttributes_;
}

void BarButtonItem::setWidth(double width)
{
    width = std::max(0.0, width);
    if (width == width_)
        return;
    width_ = width;
    if (auto* parent = superview())
        parent->setNeedsLayout();
}

gfx::TextStyle BarButtonItem::titleStyle() const
{
    const TitleTextAttributes* attributes = &normalAttributes_;
    if (!isEnabled() && (disabledAttributes_.color || disabledAttributes_.font))
        attributes = &disabledAttributes_;
    else if (isHighlighted() && (highlightedAttributes_.color || highlightedAttributes_.font))
        attributes = &highlightedAttributes_;
    Font fallback = Font::systemFontOfSize(
        kItemFontSize, style_ == BarButtonItemStyle::Done ? gfx::FontWeight::Semibold : gfx::FontWeight::Regular);
    gfx::TextStyle style;
    style.font = attributes->font.value_or(normalAttributes_.font.value_or(fallback)).description();
    Color color = attributes->color.value_or(normalAttributes_.color.value_or(tintColor()));
    if (!isEnabled() && !disabledAttributes_.color)
        color = chrome::kDisabledTextColor;
    else if (isHighlighted() && !highlightedAttributes_.color)
        color = color.withAlpha(color.a * 0.3);
    style.color = color;
    style.alignment = gfx::TextAlignment::Center;
    return style;
}

Size BarButtonItem::sizeThatFits(Size size) const
{
    if (space_ != Space::None)
        return { width_, size.height };
    if (customView_)
        return customView_->frame().size;
    Size content;
    if (image_)
        content = image_->size();
    else if (!title_.empty())
        content = gfx::measureText(title_, titleStyle(), { 1e6, 1e6 }).size;
    double width = width_ > 0 ? width_ : content.width + 2 * kItemPadding;
    return { width, std::max(content.height, 44.0) };
}

std::string BarButtonItem::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    return own.empty() ? title_ : own;
}

void BarButtonItem::layoutSubviews()
{
    if (!customView_)
        return;
    Size size = customView_->frame().size;
    Rect b = bounds();
    customView_->setFrame(Rect(b.midX() - size.width / 2, b.midY() - size.height / 2, size.width, size.height));
}

void BarButtonItem::draw(gfx::Context& context, const Rect&)
{
    if (space_ != Space::None || customView_)
        return;
    Rect b = bounds();
    gfx::TextStyle style = titleStyle();
    if (image_) {
        Size size = image_->size();
        Rect rect(b.midX() - size.width / 2, b.midY() - size.height / 2, size.width, size.height);
        bool original = image_->renderingMode() == ImageRenderingMode::AlwaysOriginal;
        image_->draw(context, rect, original ? std::nullopt : std::optional<Color>(style.color));
        return;
    }
    double height = gfx::measureText(title_, style, b.size).size.height;
    context.drawText(title_, Rect(b.x(), b.midY() - height / 2, b.width(), height), style);
}

bool BarButtonItem::acceptsFocus() const
{
    if (customView_ && !customView_->isHidden() && customView_->acceptsFocus())
        return false;
    return Control::acceptsFocus();
}

} // namespace ui

#include "platform/ui/SegmentedControl.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/Touch.h"
#include "platform/ui/detail/DrawnStyle.h"
#include "platform/ui/detail/FollowAppearance.h"

namespace ui {
namespace {

    constexpr double kTrackRadius = 8;
    constexpr double kPillInset = 2; // the selected pill inside the track
    constexpr double kPillRadius = kTrackRadius - kPillInset;
    constexpr double kDividerInset = 7; // above and below a divider
    constexpr double kHeight = 28;
    // A see-through grey, so that the track reads on light and dark backgrounds alike.
    constexpr Color kTrackColor = Color::fromRGBA8(118, 118, 128, 51);
    constexpr Color kDividerColor = Color::fromRGBA8(142, 142, 147, 110);
    constexpr Color kPillColor = Color::white();
    const gfx::Shadow kPillShadow { Color::black(), { 0, 2 }, 4, 0.15 };
    constexpr double kSegmentPadding = 12; // left and right of a segment's content in the fitting size
    constexpr double kFontSize = 13;

} // namespace

SegmentedControl::SegmentedControl(std::vector<Item> items)
{
    const auto& appearance = Appearance::segmentedControl();
    takenAppearance_ = appearance;
    if (appearance.tintColor)
        setTintColor(appearance.tintColor);
    if (appearance.backgroundColor)
        setBackgroundColor(*appearance.backgroundColor);
    selectedTint_ = appearance.selectedSegmentTintColor;
    normalAttributes_ = appearance.normalTitleTextAttributes;
    selectedAttributes_ = appearance.selectedTitleTextAttributes;
    for (auto& item : items)
        segments_.push_back({ std::move(item) });
    setFrame(Rect({ 0, 0 }, sizeThatFits({})));
}

std::shared_ptr<SegmentedControl> SegmentedControl::withTitles(const std::vector<std::string>& titles)
{
    std::vector<Item> items;
    for (const auto& title : titles)
        items.push_back({ title, nullptr });
    return std::make_shared<SegmentedControl>(std::move(items));
}

void SegmentedControl::insertSegmentWithTitle(std::string title, int index)
{
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment { { std::move(title), nullptr } });
    if (selectedIndex_ >= index)
        ++selectedIndex_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(std::shared_ptr<Image> image, int index)
{
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment { { {}, std::move(image) } });
    if (selectedIndex_ >= index)
        ++selectedIndex_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    segments_.erase(segments_.begin() + index);
    if (selectedIndex_ == index)
        selectedIndex_ = kNoSegment;
    else if (selectedIndex_ > index)
        --selectedIndex_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    segments_.clear();
    selectedIndex_ = kNoSegment;
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() ? segments_[index].item.title : std::string();
}

void SegmentedControl::setTitle(std::string title, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    auto& item = segments_[std::size_t(index)].item;
    if (item.title == title && !item.image)
        return;
    item = { std::move(title), nullptr };
    setNeedsDisplay();
}

std::shared_ptr<Image> SegmentedControl::imageForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() ? segments_[index].item.image : nullptr;
}

void SegmentedControl::setImage(std::shared_ptr<Image> image, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    auto& item = segments_[std::size_t(index)].item;
    if (item.image == image && item.title.empty())
        return;
    item = { {}, std::move(image) };
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() && segments_[index].enabled;
}

void SegmentedControl::setEnabled(bool enabled, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    if (segments_[std::size_t(index)].enabled == enabled)
        return;
    segments_[std::size_t(index)].enabled = enabled;
    setNeedsDisplay();
}

void SegmentedControl::setWidth(double width, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    width = std::max(0.0, width);
    if (segments_[std::size_t(index)].width == width)
        return;
    segments_[std::size_t(index)].width = width;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    index = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    arrowedTo_ = false;
    if (index == selectedIndex_)
        return;
    selectedIndex_ = index;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentTintColor(std::optional<Color> color)
{
    if (color == selectedTint_)
        return;
    selectedTint_ = color;
    setNeedsDisplay();
}

void SegmentedControl::setTitleTextAttributes(TitleTextAttributes attributes, ControlState state)
{
    auto& held = contains(state, ControlState::Selected) ? selectedAttributes_ : normalAttributes_;
    if (held == attributes)
        return;
    held = std::move(attributes);
    setNeedsDisplay();
}

TitleTextAttributes SegmentedControl::titleTextAttributes(ControlState state) const
{
    return contains(state, ControlState::Selected) ? selectedAttributes_ : normalAttributes_;
}

Rect SegmentedControl::segmentRect(int index) const
{
    Rect b = bounds();
    if (index < 0 || index >= numberOfSegments())
        return {};
    double fixed = 0;
    int flexible = 0;
    for (const auto& segment : segments_) {
        fixed += segment.width;
        flexible += segment.width > 0 ? 0 : 1;
    }
    double share = flexible > 0 ? std::max(0.0, b.width() - fixed) / flexible : 0;
    double x = b.x();
    for (int i = 0; i < index; ++i)
        x += segments_[i].width > 0 ? segments_[i].width : share;
    double width = segments_[index].width > 0 ? segments_[index].width : share;
    return Rect(x, b.y(), width, b.height());
}

int SegmentedControl::segmentAtPoint(Point point) const
{
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (segmentRect(i).contains(point))
            return i;
    }
    return kNoSegment;
}

Size SegmentedControl::sizeThatFits(Size) const
{
    double widest = 0;
    for (const auto& segment : segments_) {
        double content = segment.item.image
            ? segment.item.image->size().width
            : gfx::measureText(segment.item.title,
                { normalAttributes_.font.value_or(Font::systemFontOfSize(kFontSize)).description() }, { 1e6, 1e6 })
                  .size.width;
        widest = std::max(widest, content + 2 * kSegmentPadding);
    }
    return { widest * numberOfSegments(), kHeight };
}

std::string SegmentedControl::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    return own.empty() ? titleForSegmentAtIndex(selectedIndex_) : own;
}

bool SegmentedControl::shownSelected(int index) const
{
    if (index == pressedIndex_)
        return true;
    return !momentary_ && index == selectedIndex_;
}

void SegmentedControl::drawSegment(gfx::Context& context, int index) const
{
    const Segment& segment = segments_[index];
    Rect rect = segmentRect(index);
    bool selected = shownSelected(index);
    const auto& attributes = selected ? selectedAttributes_ : normalAttributes_;
    Color content = attributes.color.value_or(Color::black());
    if (!segment.enabled || !isEnabled())
        content = content.withAlpha(content.a * 0.4);
    if (segment.item.image) {
        Size size = segment.item.image->size();
        Rect imageRect(rect.midX() - size.width / 2, rect.midY() - size.height / 2, size.width, size.height);
        bool isOriginal = segment.item.image->renderingMode() == ImageRenderingMode::AlwaysOriginal;
        segment.item.image->draw(context, imageRect, isOriginal ? std::nullopt : std::optional<Color>(content));
        return;
    }
    gfx::TextStyle style;
    style.font = attributes.font.value_or(Font::systemFontOfSize(kFontSize)).description();
    style.color = content;
    style.alignment = gfx::TextAlignment::Center;
    style.truncation = gfx::Truncation::Tail;
    Rect textBox = rect.insetBy(4, 0);
    double height = gfx::measureText(segment.item.title, style, textBox.size).size.height;
    context.drawText(segment.item.title, Rect(textBox.x(), rect.midY() - height / 2, textBox.width(), height), style);
}

void SegmentedControl::layoutSubviews()
{
    // The defaults set after the control was made reach it when it first lays out in a window.
    if (settledGeneration_ == Appearance::generation() || !window())
        return;
    settledGeneration_ = Appearance::generation();
    const auto& taken = takenAppearance_;
    const auto& now = Appearance::segmentedControl();
    auto tint = ownTintColor();
    if (detail::followDefault(tint, taken.tintColor, now.tintColor))
        setTintColor(tint);
    Color background = backgroundColor();
    if (detail::followDefault(background, taken.backgroundColor, now.backgroundColor, Color::clear()))
        setBackgroundColor(background);
    detail::followDefault(selectedTint_, taken.selectedSegmentTintColor, now.selectedSegmentTintColor);
    if (!detail::operator==(taken.normalTitleTextAttributes, now.normalTitleTextAttributes)
        && detail::operator==(normalAttributes_, taken.normalTitleTextAttributes))
        normalAttributes_ = now.normalTitleTextAttributes;
    if (!detail::operator==(taken.selectedTitleTextAttributes, now.selectedTitleTextAttributes)
        && detail::operator==(selectedAttributes_, taken.selectedTitleTextAttributes))
        selectedAttributes_ = now.selectedTitleTextAttributes;
    takenAppearance_ = now;
    setNeedsDisplay();
}

Rect SegmentedControl::pillRect(int index) const
{
    return segmentRect(index).insetBy(kPillInset, kPillInset);
}

Rect SegmentedControl::drawingArea() const
{
    double reach = kPillShadow.reach();
    return bounds().insetBy(-reach, -reach);
}

void SegmentedControl::draw(gfx::Context& context, const Rect&)
{
    // 1. The track: a grey rounded bar, unless the control has a background of its own.
    Rect b = bounds();
    if (backgroundColor().isClear())
        context.fillPath(gfx::Path::roundedRect(b, kTrackRadius), kTrackColor);

    // 2. The selected segment is a raised pill (selectedSegmentTintColor, else white); a pressed
    //    segment that is not selected shows a faint one.
    Color pill = selectedTint_.value_or(kPillColor);
    for (int i = 0; i < numberOfSegments(); ++i) {
        bool pressedOnly = i == pressedIndex_ && i != selectedIndex_;
        if (!shownSelected(i) && !pressedOnly)
            continue;
        gfx::Path shape = gfx::Path::roundedRect(pillRect(i), kPillRadius);
        gfx::Context::SavedState saved(context);
        if (pressedOnly) {
            context.fillPath(shape, pill.withAlpha(pill.a * 0.5));
            continue;
        }
        context.setShadow(kPillShadow);
        context.fillPath(shape, pill);
    }

    // 3. Thin dividers between segments, except beside the pill.
    for (int i = 0; i + 1 < numberOfSegments(); ++i) {
        if (shownSelected(i) || shownSelected(i + 1))
            continue;
        Rect left = segmentRect(i);
        context.fillRect(
            Rect(left.maxX() - 0.5, b.y() + kDividerInset, 1, std::max(0.0, b.height() - 2 * kDividerInset)),
            kDividerColor);
    }
    for (int i = 0; i < numberOfSegments(); ++i)
        drawSegment(context, i);
}

bool SegmentedControl::beginTracking(const Touch& touch)
{
    int index = segmentAtPoint(touch.locationInView(this));
    if (!isEnabledForSegmentAtIndex(index))
        return false;
    pressedIndex_ = index;
    setNeedsDisplay();
    return true;
}

bool SegmentedControl::continueTracking(const Touch& touch)
{
    int index = segmentAtPoint(touch.locationInView(this));
    int pressed = isEnabledForSegmentAtIndex(index) ? index : kNoSegment;
    if (pressed != pressedIndex_) {
        pressedIndex_ = pressed;
        setNeedsDisplay();
    }
    return true;
}

void SegmentedControl::endTracking(const Touch* touch)
{
    int index = pressedIndex_;
    pressedIndex_ = kNoSegment;
    setNeedsDisplay();
    if (!touch || index == kNoSegment)
        return;
    if (index == selectedIndex_ && !momentary_)
        return;
    selectedIndex_ = index;
    arrowedTo_ = false;
    sendActionsForControlEvents(ControlEvents::ValueChanged | ControlEvents::PrimaryActionTriggered);
}

void SegmentedControl::cancelTracking()
{
    pressedIndex_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::didMoveToWindow()
{
    if (settledGeneration_ != Appearance::generation() && window())
        setNeedsLayout();
}

bool SegmentedControl::handleOwnKey(const KeyEvent& event)
{
    bool sideways = (event.key == Key::Left || event.key == Key::Right) && event.hasNoModifiers();
    bool activates = event.isSpace() || (event.key == Key::Return && event.hasNoModifiers());
    if ((!sideways && !activates) || numberOfSegments() == 0 || !isEnabled())
        return Control::handleOwnKey(event);
    auto keep = shared_from_this();
    if (activates && arrowedTo_ && selectedSegmentIndex() != kNoSegment) {
        arrowedTo_ = false;
        sendActionsForControlEvents(ControlEvents::PrimaryActionTriggered);
        return true;
    }
    int index = sideways ? neighbourBySide(event.key == Key::Right ? 1 : -1) : nextRoundTheEnd();
    if (index == kNoSegment || (index == selectedSegmentIndex() && !momentary_))
        return true;
    setSelectedSegmentIndex(index);
    arrowedTo_ = sideways;
    sendActionsForControlEvents(
        sideways ? ControlEvents::ValueChanged : ControlEvents::ValueChanged | ControlEvents::PrimaryActionTriggered);
    return true;
}

int SegmentedControl::neighbourBySide(int step) const
{
    int index = selectedSegmentIndex() + step;
    while (index >= 0 && index < numberOfSegments() && !isEnabledForSegmentAtIndex(index))
        index += step;
    if (index < 0 || index >= numberOfSegments())
        return kNoSegment;
    return index;
}

int SegmentedControl::nextRoundTheEnd() const
{
    // With none selected (kNoSegment, -1) the first segment comes first.
    int count = numberOfSegments();
    for (int tried = 1; tried <= count; ++tried) {
        int index = (selectedSegmentIndex() + tried) % count;
        if (isEnabledForSegmentAtIndex(index))
            return index;
    }
    return kNoSegment;
}

} // namespace ui

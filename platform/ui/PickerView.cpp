#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Font.h"
#include "platform/ui/Touch.h"
#include "platform/ui/detail/FollowAppearance.h"

namespace ui {
namespace {

    constexpr double kTapSlop = 5; // points a touch may move and still count as a tap
    constexpr double kRowFontSize = 21;
    constexpr double kWheelGap = 4; // between neighbouring wheels

} // namespace

PickerView::PickerView(const Rect& frame)
    : View(frame.isEmpty() ? Rect(frame.origin, { 320, kDefaultHeight }) : frame)
    , style_(Appearance::picker().userInterfaceStyle.value_or(UserInterfaceStyle::Light))
    , takenStyle_(Appearance::picker().userInterfaceStyle)
{
    setClipsToBounds(true);
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate)
{
    delegate_ = std::move(delegate);
    reloadAllComponents();
}

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < numberOfComponents() ? wheels_[component].rows : 0;
}

void PickerView::reloadAllComponents()
{
    auto dataSource = dataSource_.lock();
    int count = dataSource ? std::max(0, dataSource->numberOfComponentsInPickerView(*this)) : 0;
    wheels_.resize(std::size_t(count));
    for (int component = 0; component < count; ++component)
        loadWheel(component);
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    loadWheel(component);
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::loadWheel(int component)
{
    auto dataSource = dataSource_.lock();
    auto delegate = delegate_.lock();
    Wheel& wheel = wheels_[component];
    wheel.rows = dataSource ? std::max(0, dataSource->pickerViewNumberOfRowsInComponent(*this, component)) : 0;
    wheel.rowHeight = delegate ? delegate->pickerViewRowHeightForComponent(*this, component) : 32;
    wheel.width = delegate ? delegate->pickerViewWidthForComponent(*this, component) : 0;
    wheel.selected = std::clamp(wheel.selected, 0, std::max(0, wheel.rows - 1));
    wheel.position = wheel.selected;
    wheel.titles.assign(std::size_t(wheel.rows), std::nullopt);
    for (int row = 0; row < wheel.rows && delegate; ++row)
        wheel.titles[std::size_t(row)] = delegate->pickerViewTitleForRow(*this, row, component);
    for (auto& view : wheel.views) {
        if (view)
            view->removeFromSuperview();
    }
    wheel.views.clear();
}

void PickerView::selectRow(int row, int component, bool)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    settle(component, row, false);
}

void PickerView::settle(int component, int row, bool notify)
{
    Wheel& wheel = wheels_[component];
    if (wheel.rows == 0)
        return;
    row = std::clamp(row, 0, wheel.rows - 1);
    bool changed = row != wheel.selected;
    wheel.selected = row;
    wheel.position = row;
    setNeedsLayout();
    setNeedsDisplay();
    if (!notify || !changed)
        return;
    auto self = shared_from_this();
    if (auto delegate = delegate_.lock())
        delegate->pickerViewDidSelectRow(*this, row, component);
}

int PickerView::selectedRowInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents() || wheels_[component].rows == 0)
        return -1;
    return wheels_[component].selected;
}

double PickerView::rowHeightForComponent(int component) const
{
    return component >= 0 && component < numberOfComponents() ? wheels_[component].rowHeight : 0;
}

std::string PickerView::titleForRow(int row, int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return {};
    const Wheel& wheel = wheels_[component];
    if (row < 0 || row >= wheel.rows)
        return {};
    return wheel.titles[std::size_t(row)].value_or("");
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return nullptr;
    const auto& views = wheels_[component].views;
    return row >= 0 && std::size_t(row) < views.size() ? views[std::size_t(row)] : nullptr;
}

void PickerView::setOverrideUserInterfaceStyle(UserInterfaceStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    setNeedsDisplay();
}

Color PickerView::textColor() const
{
    return style_ == UserInterfaceStyle::Dark ? Color::white() : Color::black();
}

Rect PickerView::componentRect(int component) const
{
    Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (const auto& wheel : wheels_) {
        fixed += wheel.width;
        flexible += wheel.width > 0 ? 0 : 1;
    }
    double gaps = kWheelGap * std::max(0, numberOfComponents() - 1);
    double share = flexible > 0 ? std::max(0.0, b.width() - fixed - gaps) / flexible : 0;
    double total = fixed + gaps + share * flexible;
    double x = b.midX() - total / 2;
    for (int i = 0; i < component; ++i)
        x += (wheels_[i].width > 0 ? wheels_[i].width : share) + kWheelGap;
    double width = wheels_[component].width > 0 ? wheels_[component].width : share;
    return Rect(x, b.y(), width, b.height());
}

Rect PickerView::selectionBandRect() const
{
    Rect b = bounds();
    double height = numberOfComponents() > 0 ? wheels_[0].rowHeight : 32;
    return Rect(b.x(), b.midY() - height / 2, b.width(), height);
}

Rect PickerView::drumRect(int component) const
{
    Rect column = componentRect(component);
    double rowHeight = wheels_[component].rowHeight;
    if (!(rowHeight > 0))
        return column;
    int aside = std::max(0, int(std::floor((column.height() / rowHeight - 1) / 2 + 1e-9)));
    double height = std::min(column.height(), (2 * aside + 1) * rowHeight);
    return Rect(column.x(), column.midY() - height / 2, column.width(), height);
}

Rect PickerView::rowRect(int row, int component) const
{
    const Wheel& wheel = wheels_[component];
    Rect column = componentRect(component);
    double y = column.midY() - wheel.rowHeight / 2 + (row - wheel.position) * wheel.rowHeight;
    return Rect(column.x(), y, column.width(), wheel.rowHeight);
}

void PickerView::didMoveToWindow()
{
    if (settledGeneration_ != Appearance::generation() && window())
        setNeedsLayout();
}

void PickerView::layoutSubviews()
{
    // A style set as the default after the picker was made reaches it in a window.
    if (settledGeneration_ != Appearance::generation() && window()) {
        settledGeneration_ = Appearance::generation();
        const auto& now = Appearance::picker().userInterfaceStyle;
        if (detail::followDefault(style_, takenStyle_, now, UserInterfaceStyle::Light))
            setNeedsDisplay();
        takenStyle_ = now;
    }
    auto delegate = delegate_.lock();
    for (int component = 0; component < numberOfComponents(); ++component) {
        Wheel& wheel = wheels_[component];
        wheel.views.resize(std::size_t(wheel.rows));
        for (int row = 0; row < wheel.rows; ++row) {
            Rect rect = rowRect(row, component);
            auto& shown = wheel.views[std::size_t(row)];
            // A row's view shows while the row lies whole on the drum (a view is not cut at its edge).
            Rect drum = drumRect(component);
            bool visible = rect.minY() >= drum.minY() - 0.5 && rect.maxY() <= drum.maxY() + 0.5;
            if (!visible || !delegate) {
                if (shown)
                    shown->removeFromSuperview();
                shown.reset();
                continue;
            }
            auto view = delegate->pickerViewViewForRow(*this, row, component, shown);
            if (shown && shown != view)
                shown->removeFromSuperview();
            shown = view;
            if (!view)
                continue;
            if (view->superview() != this)
                addSubview(view);
            view->setFrame(rect);
        }
    }
}

std::string PickerView::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    if (!own.empty())
        return own;
    std::string label;
    for (int component = 0; component < numberOfComponents(); ++component) {
        if (component > 0)
            label += ", ";
        label += titleForRow(selectedRowInComponent(component), component);
    }
    return label;
}

void PickerView::draw(gfx::Context& context, const Rect&)
{
    Rect band = selectionBandRect();
    Color text = textColor();
    chrome::drawButtonBackground(context, band.insetBy(4, 0), text.withAlpha(0.08), 8);
    Rect b = bounds();
    for (int component = 0; component < numberOfComponents(); ++component) {
        const Wheel& wheel = wheels_[component];
        // Rows turning past the drum's edge are cut there; at rest every row drawn is whole.
        gfx::Context::SavedState saved(context);
        context.clipToRect(drumRect(component));
        int first = std::max(0, int(std::floor(wheel.position - b.height() / wheel.rowHeight / 2)) - 1);
        int last = std::min(wheel.rows - 1, int(std::ceil(wheel.position + b.height() / wheel.rowHeight / 2)) + 1);
        for (int row = first; row <= last; ++row) {
            const auto& title = wheel.titles[std::size_t(row)];
            if (!title || (std::size_t(row) < wheel.views.size() && wheel.views[std::size_t(row)]))
                continue;
            Rect rect = rowRect(row, component);
            // Rows fade and shrink as they turn away from the band, as on a drum.
            double distance = std::abs(rect.midY() - b.midY()) / (b.height() / 2);
            gfx::TextStyle style;
            style.font = Font::systemFontOfSize(kRowFontSize * std::max(0.75, 1 - 0.2 * distance)).description();
            style.color = text.withAlpha(std::clamp(1 - 0.75 * distance, 0.15, 1.0));
            style.alignment = gfx::TextAlignment::Center;
            style.truncation = gfx::Truncation::Tail;
            double height = gfx::measureText(*title, style, rect.size).size.height;
            context.drawText(*title, Rect(rect.x(), rect.midY() - height / 2, rect.width(), height), style);
        }
    }
}

int PickerView::componentAtX(double x) const
{
    for (int component = 0; component < numberOfComponents(); ++component) {
        Rect column = componentRect(component);
        if (x >= column.minX() - kWheelGap / 2 && x < column.maxX() + kWheelGap / 2)
            return component;
    }
    return -1;
}

void PickerView::touchesBegan(const TouchSet& touches)
{
    Point point = touches.front()->locationInView(this);
    trackedComponent_ = componentAtX(point.x);
    touchStartY_ = point.y;
    touchMoved_ = false;
    if (trackedComponent_ >= 0)
        positionAtStart_ = wheels_[trackedComponent_].position;
}

void PickerView::touchesMoved(const TouchSet& touches)
{
    if (trackedComponent_ < 0)
        return;
    double dy = touches.front()->locationInView(this).y - touchStartY_;
    if (!touchMoved_ && std::abs(dy) < kTapSlop)
        return;
    touchMoved_ = true;
    Wheel& wheel = wheels_[trackedComponent_];
    // Dragging down brings earlier rows into the band.
    wheel.position = std::clamp(positionAtStart_ - dy / wheel.rowHeight, -0.5, wheel.rows - 0.5);
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::touchesEnded(const TouchSet& touches)
{
    int component = trackedComponent_;
    trackedComponent_ = -1;
    if (component < 0 || component >= numberOfComponents())
        return;
    Wheel& wheel = wheels_[component];
    if (touchMoved_) {
        settle(component, int(std::lround(wheel.position)), true);
        return;
    }
    // A tap turns to the row under it; beside the drum there is none.
    double y = touches.front()->locationInView(this).y;
    if (Rect drum = drumRect(component); y < drum.minY() || y > drum.maxY())
        return;
    double offset = (y - bounds().midY()) / wheel.rowHeight;
    settle(component, wheel.selected + int(std::lround(offset)), true);
}

void PickerView::touchesCancelled(const TouchSet&)
{
    if (trackedComponent_ >= 0 && trackedComponent_ < numberOfComponents()) {
        Wheel& wheel = wheels_[trackedComponent_];
        wheel.position = wheel.selected;
        setNeedsLayout();
        setNeedsDisplay();
    }
    trackedComponent_ = -1;
}

bool PickerView::scrollWheel(double, double dy)
{
    // The wheel under the pointer turns a row at a time; with one wheel, that one.
    int component = numberOfComponents() == 1 ? 0 : -1;
    if (auto location = EventDispatcher::wheelLocationInWindow(); location && component < 0)
        component = componentAtX(convertPointFromView(*location, nullptr).x);
    if (component < 0 || component >= numberOfComponents() || wheels_[component].rows == 0 || dy == 0)
        return View::scrollWheel(0, dy);
    settle(component, wheels_[component].selected + (dy > 0 ? 1 : -1), true);
    return true;
}

bool PickerView::handleOwnKey(const KeyEvent& event)
{
    // The rows a wheel shows at once: Page Up and Page Down move by this many.
    constexpr int kPageRows = 5;
    if (numberOfComponents() != 1 || event.control || event.alt)
        return false;
    int steps = 0;
    if (event.key == Key::Up || event.key == Key::Down)
        steps = 1;
    else if (event.key == Key::PageUp || event.key == Key::PageDown)
        steps = kPageRows;
    if (steps == 0)
        return false;
    auto keep = shared_from_this();
    bool down = event.key == Key::Down || event.key == Key::PageDown;
    for (int step = 0; step < steps; ++step)
        scrollWheel(0, down ? 1 : -1);
    return true;
}

} // namespace ui

#include "platform/ui/SectionIndexBar.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {

    constexpr double kTitleHeight = 14; // at most; titles share the height when there are many
    constexpr Color kDefaultIndexTitleColor = Color::fromRGBA8(0, 122, 255);

} // namespace

SectionIndexBar::SectionIndexBar(const Rect& frame)
    : View(frame)
    , titleColor_(kDefaultIndexTitleColor)
    , touchedTitleColor_(kDefaultIndexTitleColor)
    , font_(Font::systemFontOfSize(11, gfx::FontWeight::Semibold))
{
}

void SectionIndexBar::setDataSource(std::weak_ptr<SectionIndexBarDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    reloadTitles();
}

void SectionIndexBar::reloadTitles()
{
    auto dataSource = dataSource_.lock();
    titles_ = dataSource ? dataSource->sectionIndexTitles(*this) : std::vector<std::string> {};
    touched_.reset();
    setNeedsDisplay();
}

void SectionIndexBar::didMoveToWindow()
{
    if (window())
        reloadTitles();
}

void SectionIndexBar::setTitleColor(Color color)
{
    if (color == titleColor_)
        return;
    titleColor_ = color;
    setNeedsDisplay();
}

void SectionIndexBar::setTouchedTitleColor(Color color)
{
    if (color == touchedTitleColor_)
        return;
    touchedTitleColor_ = color;
    setNeedsDisplay();
}

void SectionIndexBar::setTouchedBackgroundColor(Color color)
{
    if (color == touchedBackgroundColor_)
        return;
    touchedBackgroundColor_ = color;
    setNeedsDisplay();
}

void SectionIndexBar::setFont(const Font& font)
{
    if (font == font_)
        return;
    font_ = font;
    setNeedsDisplay();
}

Rect SectionIndexBar::stripRect() const
{
    Rect b = bounds();
    double height = std::min(b.height(), kTitleHeight * double(titles_.size()));
    return Rect(b.maxX() - kStripWidth, b.minY() + (b.height() - height) / 2, kStripWidth, height);
}

Rect SectionIndexBar::titleRect(int index) const
{
    Rect strip = stripRect();
    double height = titles_.empty() ? 0 : strip.height() / double(titles_.size());
    return Rect(strip.minX(), strip.minY() + height * index, strip.width(), height);
}

bool SectionIndexBar::pointInside(Point point) const
{
    return !titles_.empty() && stripRect().insetBy(0, -8).contains(point);
}

bool SectionIndexBar::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    // A finger on the bar picks titles; the list behind must not scroll or select with it.
    return recognizer.view() == this;
}

void SectionIndexBar::pick(const Touch& touch)
{
    if (titles_.empty())
        return;
    Rect strip = stripRect();
    double share = (touch.locationInView(this).y - strip.minY()) / strip.height();
    int index = std::clamp(int(std::floor(share * double(titles_.size()))), 0, int(titles_.size()) - 1);
    if (touched_ == index)
        return;
    touched_ = index;
    setNeedsDisplay();
    auto self = sharedView();
    if (auto dataSource = dataSource_.lock())
        dataSource->sectionIndexBarDidSelectTitle(*this, titles_[std::size_t(index)], index);
}

void SectionIndexBar::endTouch()
{
    touched_.reset();
    setNeedsDisplay();
}

void SectionIndexBar::touchesBegan(const TouchSet& touches)
{
    pick(*touches.front());
}
void SectionIndexBar::touchesMoved(const TouchSet& touches)
{
    pick(*touches.front());
}
void SectionIndexBar::touchesEnded(const TouchSet&)
{
    endTouch();
}
void SectionIndexBar::touchesCancelled(const TouchSet&)
{
    endTouch();
}

void SectionIndexBar::draw(gfx::Context& context, const Rect&)
{
    if (titles_.empty())
        return;
    Rect strip = stripRect();
    if (touched_ && !touchedBackgroundColor_.isClear())
        context.fillRect(strip, touchedBackgroundColor_);
    gfx::TextStyle style;
    style.font = font_.description();
    style.alignment = gfx::TextAlignment::Center;
    for (int i = 0; i < int(titles_.size()); ++i) {
        Rect cell = titleRect(i);
        style.color = touched_ == i ? touchedTitleColor_ : titleColor_;
        double lineHeight = font_.lineHeight();
        context.drawText(
            titles_[std::size_t(i)], Rect(cell.minX(), cell.midY() - lineHeight / 2, cell.width(), lineHeight), style);
    }
}

} // namespace ui

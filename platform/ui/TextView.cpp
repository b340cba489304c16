#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"

namespace ui {

namespace {

    // The first part of a long word measured on its own, in bytes; each next part is twice the last.
    constexpr std::size_t kFirstPart = 64;

    constexpr double kUnboundedLineExtent = 1e6;
    constexpr double kTextViewCaretWidth = 2;
    // Room between the text and the container's sides, so the caret never touches the edge.
    constexpr double kLinePadding = 5;
    constexpr EdgeInsets kDefaultInset { 8, 0, 8, 0 };

    bool isSpace(char c)
    {
        return c == ' ' || c == '\t';
    }

} // namespace

TextView::TextView(const Rect& frame)
    : ScrollView(frame)
    , editor_(*this)
    , font_(Font::systemFontOfSize(12))
    , textContainerInset_(kDefaultInset)
    , tap_(std::make_shared<TapGestureRecognizer>())
{
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
    setShowsHorizontalScrollIndicator(false);
    tap_->setCancelsTouchesInView(false);
    tap_->addTarget([this](GestureRecognizer&) { handleTap(); });
    addGestureRecognizer(tap_);
}

TextView::~TextView() = default;

// ---- State ----

void TextView::setText(std::string text)
{
    std::erase(text, '\r');
    if (text == editor_.text())
        return;
    editor_.setText(std::move(text));
    textLayoutChanged();
}

void TextView::setFont(const Font& font)
{
    if (font == font_)
        return;
    font_ = font;
    textLayoutChanged();
}

void TextView::setTextColor(Color color)
{
    if (color == textColor_)
        return;
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(EdgeInsets inset)
{
    if (inset == textContainerInset_)
        return;
    textContainerInset_ = inset;
    textLayoutChanged();
}

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    if (!editable && editing_)
        resignFirstResponder();
}

void TextView::textLayoutChanged()
{
    linesWidth_ = -1;
    setNeedsLayout();
    setNeedsDisplay();
}

// ---- Line layout ----

gfx::TextStyle TextView::style() const
{
    gfx::TextStyle style;
    style.font = font_.description();
    style.color = textColor_;
    style.maximumLines = 1;
    return style;
}

double TextView::textWidth() const
{
    return std::max(1.0, bounds().width() - textContainerInset_.left - textContainerInset_.right - 2 * kLinePadding);
}

double TextView::measure(std::size_t start, std::size_t end) const
{
    DrawCounts::current().textBytesLaidOut += end - start;
    if (end <= start)
        return 0;
    return gfx::measureText(
        std::string_view(text()).substr(start, end - start), style(), { kUnboundedLineExtent, kUnboundedLineExtent })
        .size.width;
}

std::size_t TextView::firstWider(std::size_t start, std::size_t end, double width) const
{
    // A word of thousands of characters is measured a part at a time, each twice the last: its first
    // part wider than a line answers, and the word costs about what a line does.
    const std::string& all = text();
    for (std::size_t length = kFirstPart; start + length < end; length *= 2) {
        std::size_t cut = start + length;
        while (cut > start && (static_cast<unsigned char>(all[cut]) & 0xC0) == 0x80)
            --cut;
        if (measure(start, cut) > width)
            return cut;
    }
    return measure(start, end) > width ? start : end;
}

std::size_t TextView::longestFitting(std::size_t start, std::size_t end, double width) const
{
    // The characters up to the first part wider than the line, placed along it by one layout; the
    // measure of the line alone then settles the last character, as it does for words.
    std::size_t limit = firstWider(start, end, width);
    if (limit <= start)
        limit = end;
    std::vector<std::size_t> ends { editor_.nextBoundary(start) };
    while (ends.back() < limit)
        ends.push_back(editor_.nextBoundary(ends.back()));
    std::vector<std::size_t> offsets;
    offsets.reserve(ends.size());
    for (std::size_t at : ends)
        offsets.push_back(at - start);
    DrawCounts::current().textBytesLaidOut += limit - start;
    auto along = gfx::offsetsAlongLine(std::string_view(text()).substr(start, limit - start), style(), offsets);
    std::size_t best = 0;
    while (best + 1 < ends.size() && along[best + 1] <= width)
        ++best;
    while (best > 0 && measure(start, ends[best]) > width)
        --best;
    while (best + 1 < ends.size() && measure(start, ends[best + 1]) <= width)
        ++best;
    return ends[best];
}

// Greedy word wrapping: each line takes as many words as fit (spaces after a word may hang past
// the edge); a word longer than a whole line is broken between characters. A line depends only on
// the text from its start, which is what lets an edit lay out again from a line start.
void TextView::wrapFrom(std::size_t start, double width, std::vector<Line>& lines, const Resume* resume) const
{
    const std::string& all = text();
    std::size_t oldIndex = 0;
    // True once a line starting at `lineStart` (past the edit) has its twin in the old layout;
    // the old lines from there are taken over, shifted by the change of length.
    auto resumes = [&](std::size_t lineStart) {
        if (!resume || lineStart < resume->editEnd)
            return false;
        const auto& old = *resume->old;
        auto wanted = std::ptrdiff_t(lineStart) - resume->delta;
        while (oldIndex < old.size() && std::ptrdiff_t(old[oldIndex].start) < wanted)
            ++oldIndex;
        if (oldIndex == old.size() || std::ptrdiff_t(old[oldIndex].start) != wanted)
            return false;
        for (std::size_t i = oldIndex; i < old.size(); ++i)
            lines.push_back({ std::size_t(std::ptrdiff_t(old[i].start) + resume->delta),
                std::size_t(std::ptrdiff_t(old[i].end) + resume->delta) });
        return true;
    };
    while (true) {
        std::size_t breakAt = all.find('\n', start);
        std::size_t end = breakAt == std::string::npos ? all.size() : breakAt;
        if (start == end) {
            if (resumes(start))
                return;
            lines.push_back({ start, end });
        }
        while (start < end) {
            if (resumes(start))
                return;
            std::size_t fits = start;
            while (fits < end) {
                // The end of the word, or of as much of it as is already wider than the line (the
                // parts firstWider measures): a word of thousands of characters is read only as far
                // as a line reaches, not to its end for every line it is broken into.
                std::size_t word = fits;
                bool wider = false;
                for (std::size_t part = kFirstPart;; part *= 2) {
                    std::size_t stop = std::min(end, start + part);
                    while (word < stop && !isSpace(all[word]))
                        ++word;
                    if (word < stop || stop == end)
                        break;
                    std::size_t cut = stop;
                    while (cut > start && (static_cast<unsigned char>(all[cut]) & 0xC0) == 0x80)
                        --cut;
                    if (measure(start, cut) > width) {
                        wider = true;
                        break;
                    }
                }
                if (wider)
                    break;
                std::size_t trimmed = word;
                while (word < end && isSpace(all[word]))
                    ++word;
                if (firstWider(start, trimmed, width) < trimmed)
                    break;
                fits = word;
            }
            if (fits == start)
                fits = longestFitting(start, end, width);
            lines.push_back({ start, fits });
            start = fits;
        }
        if (breakAt == std::string::npos)
            break;
        start = breakAt + 1;
    }
}

std::vector<TextView::Line> TextView::layoutLines(double width) const
{
    std::vector<Line> lines;
    wrapFrom(0, width, lines, nullptr);
    return lines;
}

// Lays out again from two lines before the edit (a shorter word may now fit on the line before,
// which may in turn change the break of the one before that) until the old layout takes over.
void TextView::relayoutAfterEdit()
{
    const PendingEdit edit = *pendingEdit_;
    std::size_t edited = lineIndexFor(edit.range.location);
    std::size_t first = edited >= 2 ? edited - 2 : 0;
    std::vector<Line> old = std::move(lines_);
    lines_.assign(old.begin(), old.begin() + std::ptrdiff_t(first));
    Resume resume { &old, edit.range.location + edit.inserted,
        std::ptrdiff_t(edit.inserted) - std::ptrdiff_t(edit.range.length) };
    wrapFrom(old[first].start, linesWidth_, lines_, &resume);
}

const std::vector<TextView::Line>& TextView::lines() const
{
    double width = textWidth();
    if (width != linesWidth_) {
        lines_ = layoutLines(width);
        linesWidth_ = width;
    }
    return lines_;
}

std::size_t TextView::lineIndexFor(std::size_t index) const
{
    const auto& all = lines();
    std::size_t found = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].start <= index)
            found = i;
    }
    return found;
}

double TextView::lineX(const Line& line) const
{
    double left = textContainerInset_.left + kLinePadding;
    double width = measure(line.start, line.end);
    double room = textWidth() - width;
    if (room <= 0)
        return left;
    if (alignment_ == TextAlignment::Center)
        return left + room / 2;
    if (alignment_ == TextAlignment::Right)
        return left + room;
    return left;
}

double TextView::xOfIndex(const Line& line, std::size_t index) const
{
    return lineX(line) + measure(line.start, std::clamp(index, line.start, line.end));
}

Rect TextView::caretRect() const
{
    std::size_t caret = editor_.caretIndex();
    std::size_t number = lineIndexFor(caret);
    const Line& line = lines()[number];
    double lineHeight = font_.lineHeight();
    return Rect(std::round(xOfIndex(line, caret)), textContainerInset_.top + double(number) * lineHeight,
        kTextViewCaretWidth, lineHeight);
}

std::size_t TextView::indexAtPoint(Point point) const
{
    const auto& all = lines();
    double row = std::floor((point.y - textContainerInset_.top) / font_.lineHeight());
    const Line& line = all[std::size_t(std::clamp(row, 0.0, double(all.size() - 1)))];
    std::size_t best = line.start;
    double bestDistance = std::abs(point.x - lineX(line));
    for (std::size_t index = line.start; index < line.end;) {
        index = editor_.nextBoundary(index);
        double distance = std::abs(point.x - xOfIndex(line, index));
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

Size TextView::sizeThatFits(Size size) const
{
    double width = size.width > 0 ? size.width : bounds().width();
    double wrap = std::max(1.0, width - textContainerInset_.left - textContainerInset_.right - 2 * kLinePadding);
    std::size_t count = wrap == textWidth() ? lines().size() : layoutLines(wrap).size();
    double height = double(count) * font_.lineHeight();
    return { width, std::ceil(height + textContainerInset_.top + textContainerInset_.bottom) };
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    double height = double(lines().size()) * font_.lineHeight() + textContainerInset_.top + textContainerInset_.bottom;
    Size content { bounds().width(), std::ceil(height) };
    if (content != contentSize()) {
        setContentSize(content);
        keepContentOffsetWithinLimits();
    }
}

std::string TextView::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    return own.empty() ? text() : own;
}

// ---- Drawing ----

void TextView::draw(gfx::Context& context, const Rect& dirty)
{
    (void)dirty;
    const auto& all = lines();
    double lineHeight = font_.lineHeight();
    TextRange selection = editor_.selectedRange();
    Rect visible = bounds();
    gfx::TextStyle textStyle = style();
    for (std::size_t number = 0; number < all.size(); ++number) {
        const Line& line = all[number];
        double y = textContainerInset_.top + double(number) * lineHeight;
        if (y + lineHeight < visible.minY() || y > visible.maxY())
            continue;
        if (editing_ && selection.length > 0 && selection.location <= line.end && selection.end() >= line.start) {
            double from = xOfIndex(line, selection.location);
            double to = xOfIndex(line, selection.end());
            // A selected line break shows as a little room after the line.
            if (selection.end() > line.end && line.end < text().size())
                to += lineHeight / 3;
            context.fillRect(Rect(from, y, to - from, lineHeight), tintColor().withAlpha(0.25));
        }
        if (line.end > line.start)
            context.drawText(std::string_view(text()).substr(line.start, line.end - line.start),
                Rect(lineX(line), y, kUnboundedLineExtent, lineHeight), textStyle);
    }
    if (editing_ && editable_ && selection.length == 0)
        context.fillRect(caretRect(), tintColor());
}

// ---- Editing ----

bool TextView::canBecomeFirstResponder() const
{
    if (!editable_)
        return selectable_;
    auto delegate = delegate_.lock();
    return !delegate || delegate->textViewShouldBeginEditing(const_cast<TextView&>(*this));
}

bool TextView::canResignFirstResponder() const
{
    auto delegate = delegate_.lock();
    return !inputBegun_ || !delegate || delegate->textViewShouldEndEditing(const_cast<TextView&>(*this));
}

void TextView::didBecomeFirstResponder()
{
    auto self = shared_from_this();
    editing_ = true;
    setNeedsDisplay();
    if (!editable_)
        return;
    inputBegun_ = true;
    Keyboard::inputDidBegin(*this, inputView_, inputAccessoryView_);
    if (auto delegate = delegate_.lock())
        delegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    auto self = shared_from_this();
    bool wasEditing = inputBegun_;
    inputBegun_ = false;
    editing_ = false;
    editor_.moveCaret(editor_.caretIndex(), false);
    setNeedsDisplay();
    if (!wasEditing)
        return;
    Keyboard::inputDidEnd(*this);
    if (auto delegate = delegate_.lock())
        delegate->textViewDidEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement)
{
    pendingEdit_.reset();
    if (!editable_)
        return false;
    auto delegate = delegate_.lock();
    if (delegate && !delegate->textViewShouldChangeTextInRange(*this, range, replacement))
        return false;
    pendingEdit_ = PendingEdit { range, replacement.size(), text().size() };
    return true;
}

void TextView::textDidChange()
{
    auto self = shared_from_this();
    auto edit = std::exchange(pendingEdit_, std::nullopt);
    bool laidOut = linesWidth_ == textWidth() && !lines_.empty();
    if (edit && laidOut && text().size() + edit->range.length == edit->oldSize + edit->inserted) {
        pendingEdit_ = edit;
        relayoutAfterEdit();
        pendingEdit_.reset();
        setNeedsLayout();
        setNeedsDisplay();
    } else {
        textLayoutChanged();
    }
    if (auto delegate = delegate_.lock())
        delegate->textViewDidChange(*this);
}

void TextView::selectionDidChange()
{
    setNeedsDisplay();
    if (editing_) {
        layoutIfNeeded(); // the content size must already fit the new text
        scrollRectToVisible(caretRect().insetBy(0, -textContainerInset_.top / 2), false);
        if (auto delegate = delegate_.lock())
            delegate->textViewDidChangeSelection(*this);
    }
}

void TextView::insertText(const std::string& text)
{
    if (!editing_)
        return;
    std::string kept = text;
    std::erase(kept, '\r');
    if (!kept.empty())
        editor_.insertText(kept);
}

void TextView::deleteBackward()
{
    if (editing_)
        editor_.deleteBackward();
}

void TextView::moveVertically(int delta, bool extend)
{
    std::size_t caret = editor_.caretIndex();
    std::size_t number = lineIndexFor(caret);
    const auto& all = lines();
    if ((delta < 0 && number == 0) || (delta > 0 && number + 1 >= all.size())) {
        editor_.moveCaret(delta < 0 ? 0 : text().size(), extend);
        return;
    }
    double x = xOfIndex(all[number], caret);
    std::size_t target = number + std::size_t(delta > 0 ? 1 : -1);
    double y = textContainerInset_.top + (double(target) + 0.5) * font_.lineHeight();
    editor_.moveCaret(indexAtPoint({ x, y }), extend);
}

bool TextView::keyDown(const KeyEvent& event)
{
    if (!editing_)
        return ScrollView::keyDown(event);
    switch (event.key) {
    case Key::Return:
        if (event.control || event.alt)
            return ScrollView::keyDown(event);
        editor_.insertText("\n");
        return true;
    case Key::Up:
        moveVertically(-1, event.shift);
        return true;
    case Key::Down:
        moveVertically(1, event.shift);
        return true;
    case Key::PageUp:
    case Key::PageDown: {
        int rows = std::max(1, int(bounds().height() / font_.lineHeight()) - 1);
        for (int i = 0; i < rows; ++i)
            moveVertically(event.key == Key::PageUp ? -1 : 1, event.shift);
        return true;
    }
    default:
        break;
    }
    if (editor_.handleKey(event))
        return true;
    return ScrollView::keyDown(event);
}

void TextView::handleTap()
{
    if (tap_->state() != GestureRecognizerState::Recognized)
        return;
    std::size_t index = indexAtPoint(tap_->locationInView(this));
    if (!editing_ && !becomeFirstResponder())
        return;
    editor_.moveCaret(index, false);
}

} // namespace ui

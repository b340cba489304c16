#include "platform/ui/TextEditor.h"

#include <algorithm>

#include "platform/base/NoDestructor.h"
#include "platform/ui/Pasteboard.h"

namespace ui {
namespace {

    bool isContinuationByte(char c)
    {
        return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    }

    TextEditor::Limit& editorLimit()
    {
        static base::NoDestructor<TextEditor::Limit> limit;
        return *limit;
    }

} // namespace

void TextEditor::setLimit(Limit limit)
{
    editorLimit() = std::move(limit);
}

const TextEditor::Limit& TextEditor::limit()
{
    return editorLimit();
}

void TextEditor::setOwnLimit(Limit limit)
{
    ownLimit_ = std::move(limit);
}

std::string TextEditor::fittingReplacement(TextRange range, const std::string& replacement)
{
    const auto& program = editorLimit();
    const bool ownIsTighter
        = ownLimit_.maximumBytes != 0 && (program.maximumBytes == 0 || ownLimit_.maximumBytes < program.maximumBytes);
    const auto& bound = ownIsTighter ? ownLimit_ : program;
    const std::size_t kept = text_.size() - range.length;
    if (bound.maximumBytes == 0 || kept + replacement.size() <= bound.maximumBytes) {
        toldOfLimit_ = toldOfLimit_ && kept + replacement.size() >= bound.maximumBytes;
        return replacement;
    }
    std::size_t fits = bound.maximumBytes > kept ? bound.maximumBytes - kept : 0;
    while (fits > 0 && isContinuationByte(replacement[fits]))
        --fits;
    if (!toldOfLimit_ && bound.reached) {
        toldOfLimit_ = true;
        bound.reached();
    }
    return replacement.substr(0, fits);
}

std::size_t characterCount(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

TextEditor::TextEditor(Client& client)
    : client_(client)
{
}

void TextEditor::setText(std::string text)
{
    text_ = std::move(text);
    selection_ = { text_.size(), 0 };
    caretAtStart_ = false;
}

std::size_t TextEditor::clampToBoundary(std::size_t index) const
{
    index = std::min(index, text_.size());
    while (index > 0 && index < text_.size() && isContinuationByte(text_[index]))
        --index;
    return index;
}

std::size_t TextEditor::previousBoundary(std::size_t index) const
{
    index = clampToBoundary(index);
    if (index == 0)
        return 0;
    --index;
    while (index > 0 && isContinuationByte(text_[index]))
        --index;
    return index;
}

std::size_t TextEditor::nextBoundary(std::size_t index) const
{
    index = clampToBoundary(index);
    if (index >= text_.size())
        return text_.size();
    ++index;
    while (index < text_.size() && isContinuationByte(text_[index]))
        ++index;
    return index;
}

void TextEditor::setSelectedRange(TextRange range)
{
    std::size_t start = clampToBoundary(range.location);
    std::size_t end = clampToBoundary(std::max(range.location, range.location + range.length));
    TextRange clamped { start, std::max(start, end) - start };
    caretAtStart_ = false;
    if (clamped == selection_)
        return;
    selection_ = clamped;
    client_.selectionDidChange();
}

std::string TextEditor::selectedText() const
{
    return text_.substr(selection_.location, selection_.length);
}

void TextEditor::selectAll()
{
    setSelectedRange({ 0, text_.size() });
}

void TextEditor::moveCaret(std::size_t index, bool extend)
{
    index = clampToBoundary(index);
    if (!extend) {
        setSelectedRange({ index, 0 });
        return;
    }
    std::size_t anchor = caretAtStart_ ? selection_.end() : selection_.location;
    TextRange range { std::min(anchor, index), std::max(anchor, index) - std::min(anchor, index) };
    bool atStart = index < anchor;
    if (range != selection_) {
        selection_ = range;
        client_.selectionDidChange();
    }
    caretAtStart_ = atStart;
}

bool TextEditor::replace(TextRange range, const std::string& replacement)
{
    std::size_t start = clampToBoundary(range.location);
    std::size_t end = clampToBoundary(range.location + range.length);
    range = { start, std::max(start, end) - start };
    const std::string fitting = fittingReplacement(range, replacement);
    if (range.length == 0 && fitting.empty())
        return false;
    if (!client_.shouldChangeText(range, fitting))
        return false;
    text_.replace(range.location, range.length, fitting);
    selection_ = { range.location + fitting.size(), 0 };
    caretAtStart_ = false;
    client_.textDidChange();
    client_.selectionDidChange();
    return true;
}

bool TextEditor::insertText(const std::string& text)
{
    return replace(selection_, text);
}

bool TextEditor::deleteBackward()
{
    if (selection_.length > 0)
        return replace(selection_, "");
    std::size_t start = previousBoundary(selection_.location);
    return replace({ start, selection_.location - start }, "");
}

bool TextEditor::deleteForward()
{
    if (selection_.length > 0)
        return replace(selection_, "");
    std::size_t end = nextBoundary(selection_.location);
    return replace({ selection_.location, end - selection_.location }, "");
}

bool TextEditor::copy() const
{
    if (selection_.length == 0 || !client_.allowsCopy())
        return false;
    Pasteboard::general().setString(selectedText());
    return true;
}

bool TextEditor::cut()
{
    if (!copy())
        return false;
    return replace(selection_, "");
}

void TextEditor::paste()
{
    // The text may come later, from another program: it goes where the caret is then, if this
    // editor is still there.
    Pasteboard::general().requestString([this, alive = std::weak_ptr<char>(lifetime_)](const std::string& text) {
        if (alive.expired())
            return false;
        insertPasted(text);
        return true;
    });
}

bool TextEditor::insertPasted(const std::string& text)
{
    // A paste is one act the user repeats on purpose: each one the bound cuts is told, also when
    // the text was at the bound already.
    toldOfLimit_ = false;
    std::string pasted = text;
    if (!client_.isMultiline()) {
        // A one-line field takes pasted lines joined by spaces.
        std::replace(pasted.begin(), pasted.end(), '\n', ' ');
        std::erase(pasted, '\r');
    }
    return replace(selection_, pasted);
}

bool TextEditor::handleKey(const KeyEvent& event)
{
    if (event.control && event.key == Key::Character) {
        switch (event.character) {
        case 'a':
            selectAll();
            return true;
        case 'c':
            copy();
            return true;
        case 'x':
            cut();
            return true;
        case 'v':
            paste();
            return true;
        default:
            return false;
        }
    }
    std::size_t caret = caretIndex();
    switch (event.key) {
    case Key::Backspace:
        deleteBackward();
        return true;
    case Key::Delete:
        deleteForward();
        return true;
    case Key::Left:
        if (selection_.length > 0 && !event.shift)
            moveCaret(selection_.location, false);
        else
            moveCaret(previousBoundary(caret), event.shift);
        return true;
    case Key::Right:
        if (selection_.length > 0 && !event.shift)
            moveCaret(selection_.end(), false);
        else
            moveCaret(nextBoundary(caret), event.shift);
        return true;
    case Key::Home:
        moveCaret(0, event.shift);
        return true;
    case Key::End:
        moveCaret(text_.size(), event.shift);
        return true;
    default:
        return false;
    }
}

} // namespace ui

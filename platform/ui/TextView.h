#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextEditor.h"

namespace ui {

class TapGestureRecognizer;
class TextView;

// The look of the on-screen keyboard a text input asks for; kept for layouts that follow it.
enum class KeyboardAppearance { Default, Dark, Light };

// Told about and asked for a text view's editing. Every operation is optional; the defaults
// allow everything. Held weakly by the view.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView& textView)
    {
        (void)textView;
        return true;
    }
    virtual void textViewDidBeginEditing(TextView& textView) { (void)textView; }
    virtual bool textViewShouldEndEditing(TextView& textView)
    {
        (void)textView;
        return true;
    }
    virtual void textViewDidEndEditing(TextView& textView) { (void)textView; }
    // Before the user's edit replaces `range` (UTF-8 bytes of text()) with `replacement`: typing,
    // Return ("\n") and pasting give a non-empty replacement; a deletion an empty one.
    virtual bool textViewShouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement)
    {
        (void)textView, (void)range, (void)replacement;
        return true;
    }
    // After each user edit (not after setText).
    virtual void textViewDidChange(TextView& textView) { (void)textView; }
    virtual void textViewDidChangeSelection(TextView& textView) { (void)textView; }
};

// Several lines of text, wrapped at word boundaries to the view's width, in a scroll view whose
// content size follows the text. An editable text view becomes first responder on a tap (if the
// delegate agrees), takes typing, the editing keys and copy, cut and paste through the shared
// TextEditor, turns Return into a line break, moves between lines with Up and Down, keeps the
// caret in view and posts the keyboard notifications (see Keyboard). A selectable one that is
// not editable takes focus for selecting and copying only. setText tells no one.
// Main thread only.
class TextView : public ScrollView, private TextEditor::Client {
public:
    explicit TextView(const Rect& frame = {});
    ~TextView() override;

    const std::string& text() const { return editor_.text(); }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // Room between the view's edges and the text.
    EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(EdgeInsets inset);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable); // a view made read-only while editing stops editing
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    KeyboardAppearance keyboardAppearance() const { return keyboardAppearance_; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { keyboardAppearance_ = appearance; }

    // Shown in the keyboard area while editing (see TextField).
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

    bool isEditing() const { return editing_; }
    TextRange selectedRange() const { return editor_.selectedRange(); }
    void setSelectedRange(TextRange range) { editor_.setSelectedRange(range); }
    TextEditor& editor() { return editor_; }

    // The laid-out lines, as byte ranges of text() (a line break belongs to no line).
    struct Line {
        std::size_t start = 0;
        std::size_t end = 0;
    };
    const std::vector<Line>& lines() const;
    // The caret's rectangle in content coordinates.
    Rect caretRect() const;
    // The character boundary nearest to a point in content coordinates.
    std::size_t indexAtPoint(Point point) const;

    // The size the text takes at `size.width`, insets included (height unbounded).
    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

    // Responder.
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool keyDown(const KeyEvent& event) override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text().empty(); }

    // Keyboard: an editable text view is a stop that takes the keyboard when focused; Enter types
    // a new line, so Ctrl+Enter is the Enter of what holds it.
    bool acceptsFocus() const override { return isEditable(); }
    bool focusChainEntersSubviews() const override { return false; }
    bool isTextInput() const override { return isEditable(); }

protected:
    void layoutSubviews() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    // TextEditor::Client
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;
    void selectionDidChange() override;
    bool isMultiline() const override { return true; }

    gfx::TextStyle style() const;
    double textWidth() const; // the width lines wrap at
    double measure(std::size_t start, std::size_t end) const;
    // Where the text from `start` (the start of a line) to `end` first runs wider than `width`: the
    // end of a part of it that is, or `start` when all of it is; `end` when it fits.
    std::size_t firstWider(std::size_t start, std::size_t end, double width) const;
    // The end of the longest start of the text from `start` to `end` that fits in `width`, broken
    // between characters; one character at least.
    std::size_t longestFitting(std::size_t start, std::size_t end, double width) const;
    std::vector<Line> layoutLines(double width) const;
    // Greedy wrapping from `start` (the start of a line) to the end of the text, appending to
    // `lines`. With `resume` it stops early once a line starts where the old layout `old` had one
    // (shifted by the edit's length change) past the edited text, and takes the old lines from there.
    struct Resume {
        const std::vector<Line>* old = nullptr;
        std::size_t editEnd = 0; // where the edited text ends, in the new text
        std::ptrdiff_t delta = 0; // the change of the text's length
    };
    void wrapFrom(std::size_t start, double width, std::vector<Line>& lines, const Resume* resume) const;
    void relayoutAfterEdit();
    std::size_t lineIndexFor(std::size_t index) const;
    double lineX(const Line& line) const;
    double xOfIndex(const Line& line, std::size_t index) const;
    void textLayoutChanged();
    void moveVertically(int lines, bool extend);
    void handleTap();

    TextEditor editor_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    EdgeInsets textContainerInset_;
    bool editable_ = true;
    bool selectable_ = true;
    KeyboardAppearance keyboardAppearance_ = KeyboardAppearance::Default;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
    std::weak_ptr<TextViewDelegate> delegate_;
    bool editing_ = false; // first responder (for editing, or for selecting only)
    bool inputBegun_ = false; // the keyboard and the delegate were told editing began
    std::shared_ptr<TapGestureRecognizer> tap_;

    // The line layout, made on demand for the width it was made at. An edit lays out again only
    // the lines from the one before the edit to where the old lines take over, so typing into a long
    // text costs as much as into a short one.
    mutable std::vector<Line> lines_;
    mutable double linesWidth_ = -1;
    struct PendingEdit {
        TextRange range; // what the edit replaces, in the old text
        std::size_t inserted = 0; // bytes put in its place
        std::size_t oldSize = 0; // the old text's size
    };
    std::optional<PendingEdit> pendingEdit_; // between shouldChangeText and textDidChange
};

} // namespace ui

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextEditor.h"

namespace ui {

class TextField;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
// What the keys may type: the number pad takes digits only, the decimal pad digits and one
// decimal separator; the others take any text.
enum class ReturnKeyType { Default, Done, Go, Next, Search, Send };
enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class TextAutocorrectionType { Default, No, Yes };

// Told about and asked for a text field's editing. Every operation is optional; the defaults
// allow everything. Held weakly by the field.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field)
    {
        (void)field;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual bool textFieldShouldEndEditing(TextField& field)
    {
        (void)field;
        return true;
    }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
    // Before the user's edit replaces `range` (UTF-8 bytes of text()) with `replacement`: typing
    // and pasting give a non-empty replacement; a deletion gives an empty one and a non-empty range.
    virtual bool textFieldShouldChangeCharactersInRange(
        TextField& field, TextRange range, const std::string& replacement)
    {
        (void)field, (void)range, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field)
    {
        (void)field;
        return true;
    }
    // Return was pressed; answer whether the field does its default (ending on exit).
    virtual bool textFieldShouldReturn(TextField& field)
    {
        (void)field;
        return true;
    }
};

// One line of editable text. A tap makes it first responder (if the delegate agrees) and places
// the caret; it then takes typing, the editing keys and copy, cut and paste (see TextEditor),
// posts the keyboard notifications (see Keyboard) and shows its input and accessory views there.
// Actions: EditingDidBegin, EditingChanged (after each user edit), EditingDidEnd and, on Return
// when the delegate agrees, EditingDidEndOnExit, after which a field with such actions resigns. A
// field with neither a delegate nor such actions leaves Return to its popup or screen, whose
// default button it presses. setText sends nothing. Main thread only.
class TextField : public Control, private TextEditor::Client {
public:
    explicit TextField(const Rect& frame = {});

    const std::string& text() const { return editor_.text(); }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    std::optional<Color> placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::optional<Color> color);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(TextAutocapitalizationType type) { autocapitalization_ = type; }
    TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(TextAutocorrectionType type) { autocorrection_ = type; }

    // Shown in the keyboard area while editing: the input view in place of the keys (a view of
    // zero height means no keyboard at all), the accessory view above it.
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    bool isEditing() const { return editing_; }
    TextRange selectedRange() const { return editor_.selectedRange(); }
    void setSelectedRange(TextRange range);
    // The shared editing machinery, for code that drives the field like a user would.
    TextEditor& editor() { return editor_; }

    // Geometry shared by drawing, hit-testing and layout.
    Rect textRect() const; // where text and placeholder go
    Rect clearButtonRect() const; // empty while the clear button is not shown
    Rect caretRect() const;
    // The text as shown: bullets in place of the characters of secure entry.
    std::string displayText() const;
    // The character boundary nearest to `x` (bounds coordinates).
    std::size_t indexAtX(double x) const;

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

    // Keyboard: an enabled field is a stop that takes the keyboard when focused. A search field
    // also takes what is typed while nothing else takes it.
    bool isTextInput() const override { return isEnabled(); }
    bool takesStrayTyping() const override { return takesStrayTyping_ && isEnabled(); }
    void setTakesStrayTyping(bool takes) { takesStrayTyping_ = takes; }

protected:
    bool activateByKey() override { return false; }
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch* touch) override;

private:
    // TextEditor::Client
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;
    void selectionDidChange() override { setNeedsDisplay(); }
    bool allowsCopy() const override { return !secure_; }

    gfx::TextStyle style(Color color) const;
    std::string filteredInput(const std::string& text) const;
    bool showsClearButton() const;
    double offsetOfIndex(std::size_t index) const; // x of a byte index of text() in the text rect
    double scrollOffset() const; // how far long text is shifted left to keep the caret in view
    void clearText();
    // Enter while editing: the delegate's answer and the EditingDidEndOnExit actions. False when
    // the field has neither, so that the key goes on.
    bool handleReturn();

    TextEditor editor_;
    std::string placeholder_;
    std::optional<Color> placeholderColor_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    bool secure_ = false;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
    bool pressOnClearButton_ = false;
    bool takesStrayTyping_ = false;
};

} // namespace ui

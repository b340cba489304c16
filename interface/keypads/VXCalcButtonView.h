#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

#include "interface/keypads/VXCalcButtonDelegates.h"

namespace ui {
class Button;
struct KeyEvent;
}

// The calculator keypad: the user types an amount as a small sum (digits, a point per number,
// + - × ÷, a sign key, backspace, "C", "=" to evaluate, and "Done", which evaluates a pending sum and
// otherwise hands the amount to the delegate to finish with). It keeps the text typed so
// far in canonical form ("." as the point, no grouping) and tells its delegate the whole text
// after every key; evaluation goes through CalcExpression, never a general evaluator.
//
// The keys come from the interface file "VXCalcButtonView" (its last top-level view, which fills
// the keypad): buttons with the accessibility identifiers "VXCalcButtonView.<key>", where <key> is
// the digit, ".", "+", "-", "*", "/", "=", "Done", "C", "backspace" or "sign", wired to buttonTapped
// ("C" to clearButtonTapped); the keypad lays them out in a grid of its size. The physical
// keyboard types the same keys (typeText, handleKey). Main thread; made with std::make_shared.
class VXCalcButtonView : public ui::View, public ui::InterfaceOwner {
public:
    // Its keys stay out of the focus chain: the physical keyboard types them already.
    bool focusChainEntersSubviews() const override { return false; }
    static constexpr int kBackspaceTag = -1;
    static constexpr int kSignTag = -2;

    // One key of the layout (defined in the .cpp).
    struct KeySpec;

    explicit VXCalcButtonView(const ui::Rect& frame = {});

    void setDelegate_(std::weak_ptr<VXCalcButtonDelegates> delegate) { delegate_ = std::move(delegate); }
    const std::string& currentText() const { return currentText_; }
    // Replaces the text (the owner seeds it); the delegate is not told.
    void setCurrentText(std::string text) { currentText_ = std::move(text); }
    // Seeds the amount a popup opens on: until the next key it is typed over, so a digit or
    // separator typed on the keyboard starts a new number (an operator goes on from it).
    void setAmountToTypeOver(std::string text)
    {
        currentText_ = std::move(text);
        typesOver_ = true;
    }

    // The key actions; each tells the delegate, also when the text did not change (a refused key).
    void appendDigit(char digit);
    void handleSymbolInput(char symbol); // '+', '-', '*' or '/'
    void appendDecimalPoint();
    void handleBackspace();
    void invertSign();
    void clearText();
    // Evaluates the text and replaces it with the result ("15", "0.33"), then tells the delegate.
    // A text CalcExpression cannot read stays as it is, nobody is told, and the answer is false.
    bool calculateResult();
    // Whether the text is one amount that calculateResult() would not change ("12", "12.";
    // not "10+5", nor "2.675", which rounds).
    bool isEvaluated() const;

    // The physical keyboard: each character of `text` that is a key (digits, "." and the current
    // locale's decimal separator, + - * /, "=", and x × ÷ − for the operators they look like) acts
    // as that key and flashes it. False when no character was a key.
    bool typeText(std::string_view text);
    // Whether every character of `text` is one typeText takes (what a form sends to its amount).
    static bool isCalculatorText(std::string_view text);
    // Backspace, and Delete, which clears; false for the other keys, which the owner handles.
    bool handleKey(const ui::KeyEvent& event);
    // Backspace as the keyboard gives it: deletes as the key does and flashes it.
    void typeBackspace();

    void setColors();
    const std::vector<std::shared_ptr<ui::Button>>& buttons_() const { return keys_; }

protected:
    void layoutSubviews() override;

private:
    void buildKeys();
    void keyTapped(const KeySpec& key, ui::Button& button);
    // The key of a button of the file; nullptr for one that is no key.
    const KeySpec* keyOf(const ui::Control& button) const;
    void perform(const KeySpec& key);
    void animateButton(ui::Button& button);
    std::shared_ptr<ui::Button> buttonFor(std::string_view name) const;
    // The number being typed: the text after its last operator.
    std::string_view currentNumber() const;
    void tell();

    std::string currentText_;
    bool typesOver_ = false; // the text is a seeded amount no key has touched yet
    std::weak_ptr<VXCalcButtonDelegates> delegate_;
    std::shared_ptr<ui::View> bgView_; // the interface file's root view
    std::vector<std::shared_ptr<ui::Button>> keys_; // row by row, as in the file
    std::vector<const KeySpec*> specs_; // the key of each of keys_
};

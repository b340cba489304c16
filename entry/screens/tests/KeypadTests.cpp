#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Locale.h"
#include "platform/host/Driver.h"
#include "platform/ui/Responder.h"

#include "PopupTestSupport.h"
#include "entry/CalcExpression.h"
#include "interface/keypads/VXCalcButtonView.h"
#include "interface/keypads/VXDeciBoardView.h"

namespace {

using entrytest::joined;

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

struct TextRecorder : VXCalcButtonDelegates {
    void didTextUpdated(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

struct BoardRecorder : VXDeciBoardViewDelegate {
    void didAmountEntered(const base::Decimal& amount) override { amounts.push_back(CalcExpression::text(amount)); }
    std::vector<std::string> amounts;
};

enum class Input { Taps, Keys };

// Both keypads on one screen, as the amount popup shows them.
class KeypadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto host = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 375, 667 } });
        calc = std::make_shared<VXCalcButtonView>(ui::Rect { { 0, 20 }, { 375, 300 } });
        board = std::make_shared<VXDeciBoardView>(ui::Rect { { 0, 340 }, { 375, 240 } });
        host->addSubview(calc);
        host->addSubview(board);
        calc->setDelegate_(texts);
        board->setDecimalDelegate_(amounts);
        driver.showInWindow(host);
    }

    // A key by its name: by a tap on it, or typed on the physical keyboard where a key types it.
    void press(const std::string& prefix, const std::string& name, Input input)
    {
        if (input == Input::Keys && name == "backspace") {
            ui::KeyEvent event;
            event.key = ui::Key::Backspace;
            bool handled = prefix == "VXCalcButtonView" ? calc->handleKey(event) : board->handleKey(event);
            ASSERT_TRUE(handled);
            driver.pumpUntilIdle();
            return;
        }
        std::string typed = name == "point" ? "." : name;
        bool typeable = typed.size() == 1 && std::string_view("0123456789.+-*/=").find(typed) != std::string_view::npos;
        if (input == Input::Keys && typeable) {
            bool handled = prefix == "VXCalcButtonView" ? calc->typeText(typed) : board->typeText(typed);
            ASSERT_TRUE(handled) << name;
            driver.pumpUntilIdle();
            return;
        }
        auto status = driver.tapId(prefix + "." + name);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    host::Driver driver;
    std::shared_ptr<VXCalcButtonView> calc;
    std::shared_ptr<VXDeciBoardView> board;
    std::shared_ptr<TextRecorder> texts = std::make_shared<TextRecorder>();
    std::shared_ptr<BoardRecorder> amounts = std::make_shared<BoardRecorder>();
};

struct CalcCase {
    const char* seed;
    const char* keys;
    const char* reported; // every text the delegate heard, in order
    const char* text; // the text at the end
};

TEST_F(KeypadTest, CalculatorKeysFollowTheirRules)
{
    const CalcCase cases[] = {
        { "0", "1 2 + 3 =", "1;12;12+;12+3;15", "15" },
        { "12", "+ - =", "12+;12-;12", "12" }, // an operator replaces a trailing one
        { "12", "* /", "12*;12/", "12/" },
        { "0", "+", "0+", "0+" },
        { "1.5+2.5", ".", "1.5+2.5", "1.5+2.5" }, // one point per number
        { "1.5+2", ". .", "1.5+2.;1.5+2.", "1.5+2." },
        { "0", "5 + . =", "5;5+;5+.;5", "5" },
        { "0", "7 + =", "7;7+;7", "7" },
        { "7.", "=", "7", "7" },
        { "10.456", "=", "10.46", "10.46" },
        { "2.675", "Done", "2.68", "2.68" },
        { "0", "1 / 3 =", "1;1/;1/3;0.33", "0.33" },
        { "0", "1 0 / 0 =", "1;10;10/;10/0", "10/0" }, // refused: the text stays and nobody is told
        { "5", "backspace", "0", "0" },
        { "12+3", "backspace", "12+", "12+" },
        { "12+3", "C", "0", "0" },
        { "12+3", "sign", "-12.00", "-12.00" },
        { "-2.5", "sign", "2.50", "2.50" },
        { "0", "sign", "0.00", "0.00" },
        { "999999999999", "1", "999999999999", "999999999999" }, // twelve integer digits at most
        { "999999999999", ". 5", "999999999999.;999999999999.5", "999999999999.5" },
    };
    for (Input input : { Input::Taps, Input::Keys }) {
        for (const auto& c : cases) {
            std::string name = std::string(c.seed) + " / " + c.keys + (input == Input::Taps ? " by taps" : " by keys");
            calc->setCurrentText(c.seed);
            texts->texts.clear();
            for (const auto& key : words(c.keys))
                press("VXCalcButtonView", key, input);
            EXPECT_EQ(joined(texts->texts), c.reported) << name;
            EXPECT_EQ(calc->currentText(), c.text) << name;
        }
    }
}

TEST_F(KeypadTest, CalculatorTakesTheLocalesSeparatorFromTheKeyboard)
{
    base::Locale::setCurrent(base::Locale("de_DE"));
    calc->setCurrentText("0");
    ASSERT_TRUE(calc->typeText("1,5+2.5="));
    EXPECT_EQ(calc->currentText(), "4");
    // Letters and other marks are no keys.
    EXPECT_FALSE(calc->typeText("abc"));
    EXPECT_EQ(calc->currentText(), "4");
}

struct BoardCase {
    const char* seed;
    const char* keys;
    const char* reported; // every amount the delegate heard, in order
    const char* text;
};

TEST_F(KeypadTest, DecimalKeysFollowTheTypingRule)
{
    const BoardCase cases[] = {
        { "0", "7 point 5 0 3", "7;7;7.5;7.5", "7.50" }, // the 3 is refused and not reported
        { "0", "point 0 0 1", "0;0;0;0", "0" }, // a digit after "0.00" resets to "0", reported
        { "5", "backspace", "0", "0" },
        { "12.5", "backspace", "12", "12." },
        { "3.1", "point", "3.1", "3.1" },
        { "0", "0 4", "0;4", "4" },
        { "999999999999", "9", "", "999999999999" },
        { "999999999999", "point 9", "999999999999;999999999999.9", "999999999999.9" },
    };
    for (Input input : { Input::Taps, Input::Keys }) {
        for (const auto& c : cases) {
            std::string name = std::string(c.seed) + " / " + c.keys + (input == Input::Taps ? " by taps" : " by keys");
            board->setAmount_(*base::Decimal::fromString(c.seed));
            amounts->amounts.clear();
            for (const auto& key : words(c.keys))
                press("VXDeciBoardView", key, input);
            EXPECT_EQ(joined(amounts->amounts), c.reported) << name;
            EXPECT_EQ(board->amountTxt_(), c.text) << name;
        }
    }
}

} // namespace

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Locale.h"
#include "platform/ui/Responder.h"

#include "PopupTestSupport.h"
#include "entry/CalcExpression.h"
#include "entry/screens/popups/AmountView.h"
#include "interface/AppThemeConfig.h"
#include "interface/keypads/VXCalcButtonView.h"

namespace {

using entrytest::joined;
using entrytest::PopupHost;

struct AmountRecorder : AmountViewDelegate {
    void didAmountEntered(const base::Decimal& amount) override
    {
        heard.push_back("entered " + CalcExpression::text(amount));
    }
    void didCancelButtonTapped() override { heard.push_back("cancelled"); }
    std::vector<std::string> heard;
};

base::NumberFormatter dollars()
{
    base::NumberFormatter formatter(base::NumberStyle::Currency, base::Locale("en_US"));
    formatter.setCurrencyCode("USD");
    return formatter;
}

class AmountViewTest : public ::testing::Test {
protected:
    std::shared_ptr<AmountView> open(const char* amount, const base::NumberFormatter& formatter = dollars())
    {
        auto popup = AmountView::create(host.bounds(), *base::Decimal::fromString(amount), formatter);
        popup->setAmountDelegate_(recorder);
        host.show(popup);
        return popup;
    }

    // Keys by name: "PopupDone" taps that control, "c:7" taps the calculator's 7, "d:7" the decimal keypad's, "k:7+"
    // types on the physical keyboard, "k:<enter>", "k:<escape>" and "k:<backspace>" press those keys.
    void press(const std::string& keys)
    {
        std::istringstream in(keys);
        for (std::string key; in >> key;) {
            if (key.rfind("Popup", 0) == 0) {
                auto status = host.driver.tapId(key);
                ASSERT_TRUE(status.isOk()) << status.message();
                continue;
            }
            std::string pad = key.substr(0, 1);
            std::string name = key.substr(2);
            if (pad == "k") {
                if (name == "<enter>")
                    host.driver.pressKey(ui::Key::Return);
                else if (name == "<escape>")
                    host.driver.pressKey(ui::Key::Escape);
                else if (name == "<backspace>")
                    host.driver.pressKey(ui::Key::Backspace);
                else if (name == "<delete>")
                    host.driver.pressKey(ui::Key::Delete);
                else
                    ASSERT_TRUE(host.driver.typeText(name).isOk()) << key;
                continue;
            }
            std::string id = (pad == "c" ? "VXCalcButtonView." : "VXDeciBoardView.") + name;
            auto status = host.driver.tapId(id);
            ASSERT_TRUE(status.isOk()) << status.message();
        }
    }

    PopupHost host;
    std::shared_ptr<AmountRecorder> recorder = std::make_shared<AmountRecorder>();
};

TEST_F(AmountViewTest, OpensWithTheCloseControlAndTheAmountShown)
{
    auto zero = open("0");
    // Zero reads as an amount; it used to show a bare "$" (a bare "€" in euros).
    EXPECT_EQ(zero->amountFieldText(), "$0");
    EXPECT_EQ(zero->amountLabelText(), "0");
    EXPECT_FALSE(zero->isSaveEnabled());
    ASSERT_TRUE(host.driver.tapId("PopupClose").isOk());
    EXPECT_FALSE(PopupHost::isShown(zero));

    auto some = open("1234.5");
    EXPECT_EQ(some->amountFieldText(), "$1,234.5");
    EXPECT_EQ(some->amountLabelText(), "1234.5");
    EXPECT_FALSE(some->isSaveEnabled()) << "a non-zero amount opens with the close control too";
    press("c:6");
    EXPECT_TRUE(some->isSaveEnabled());
    press("c:C");
    EXPECT_FALSE(some->isSaveEnabled()) << "C brings the close control back";
}

struct FlowCase {
    const char* seed;
    const char* keys;
    const char* heard; // what the delegate heard, in order
    bool stays; // whether the popup is still open at the end
};

// Whatever was typed last, on either keypad or the keyboard, is what Done reports; a pending sum
// is evaluated on Done; closing reports nothing but the cancel.
TEST_F(AmountViewTest, DoneReportsWhatWasTypedLastAndCancelReportsNothing)
{
    const FlowCase cases[] = {
        { "0", "c:1 c:2 c:+ c:3 PopupDone", "entered 15", false },
        { "0", "c:1 c:2 c:+ c:3 PopupTitleClose", "cancelled", false },
        { "0", "c:1 c:backspace PopupClose", "cancelled", false }, // back to "0": Close shows again
        { "25", "PopupTitleClose", "cancelled", false },
        { "0", "c:1 c:0 c:0 c:+ c:5 c:0 PopupDone", "entered 150", false },
        { "0", "c:1 c:0 c:0 c:+ c:5 c:0 d:7 PopupDone", "entered 7", false }, // the keypad typed last
        { "0", "d:4 d:2 c:+ c:8 PopupDone", "entered 50", false }, // the calculator went on from 42
        { "0", "c:9 c:= d:point d:5 PopupDone", "entered 9.5", false },
        { "12.5", "c:5 PopupDone", "entered 12.55", false },
        // The keypad's own Done used to act as "=" only and close nothing. With the sum evaluated it
        // is the bar's Done; on a pending sum it first shows the result.
        { "7.25", "c:Done", "entered 7.25", false },
        { "0", "c:1 c:0 c:+ c:5 c:Done", "", true },
        { "0", "c:1 c:0 c:+ c:5 c:Done c:Done", "entered 15", false },
        { "0", "c:4 c:= c:Done", "entered 4", false },
        { "0", "c:Done", "", true }, // nothing typed: 0 is refused, as by the bar's Done
        { "0", "c:5 c:- c:sign c:Done", "", true },
        { "0", "c:2 c:. c:6 c:7 c:5 PopupDone", "entered 2.68", false },
        { "0", "c:1 c:0 c:/ c:0 PopupDone", "", true }, // a sum that cannot be evaluated stays
        { "0", "c:1 c:0 c:/ c:0 PopupDone c:backspace c:5 PopupDone", "entered 2", false },
        { "0", "c:5 c:- c:sign PopupDone", "", true }, // -5 is no amount to save: the popup says so
        { "0", "c:5 c:- c:sign c:sign PopupDone", "entered 5", false },
        { "0", "k:100+50 k:<enter>", "entered 150", false },
        { "0", "k:7+ k:<enter>", "entered 7", false },
        { "0", "k:5+. k:<enter>", "entered 5", false },
        { "0", "k:1/3 k:<enter>", "entered 0.33", false },
        { "0", "k:12 k:<backspace> k:<enter>", "entered 1", false },
        { "40", "k:10 k:<escape>", "cancelled", false },
        { "0", "k:<enter>", "cancelled", false }, // Enter presses the control shown: Close
        { "0", "k:10/0 k:<enter>", "", true },
    };
    for (const auto& c : cases) {
        recorder->heard.clear();
        auto popup = open(c.seed);
        press(c.keys);
        EXPECT_EQ(joined(recorder->heard), c.heard) << c.seed << " / " << c.keys;
        EXPECT_EQ(PopupHost::isShown(popup), c.stays) << c.seed << " / " << c.keys;
        if (PopupHost::isShown(popup))
            popup->removeFromSuperview();
    }
}

// A popup opened on an amount appended what was typed to it (42.50, then "45.80": 42.54580, saved
// as 42.55), and Delete did nothing. The first digit or separator typed now starts a new number,
// an operator goes on from the amount, and Delete clears it.
TEST_F(AmountViewTest, TypingReplacesTheAmountItOpenedOnAndDeleteClears)
{
    const FlowCase cases[] = {
        { "42.5", "k:45.80 k:<enter>", "entered 45.8", false }, { "42.5", "k:.5 k:<enter>", "entered 0.5", false },
        { "42.5", "k:+8 k:<enter>", "entered 50.5", false },
        { "42.5", "k:<delete> k:+7 k:<enter>", "entered 7", false },
        { "42.5", "k:<delete> k:<enter>", "cancelled", false }, // cleared to 0: Close shows
        { "42.5", "k:<backspace> k:3 k:<enter>", "entered 42.3", false }, // an edit goes on from the amount
    };
    for (const auto& c : cases) {
        recorder->heard.clear();
        auto popup = open(c.seed);
        press(c.keys);
        EXPECT_EQ(joined(recorder->heard), c.heard) << c.seed << " / " << c.keys;
        EXPECT_EQ(PopupHost::isShown(popup), c.stays) << c.seed << " / " << c.keys;
        if (PopupHost::isShown(popup))
            popup->removeFromSuperview();
    }
}

// Done and "=" used to refuse "10/0", an overflowing sum and 5÷0 without a word, and an amount of
// 0 or less turned Done into Close silently. Each refusal now says why on the amount tile, the
// popup stays open, and the next key clears the reason.
TEST_F(AmountViewTest, RefusalsSayWhyNextToTheAmount)
{
    const char* const byZero = "Cannot divide by 0";
    const char* const tooLarge = "The amount is too large";
    const char* const notAbove = "Please enter an amount greater than 0.";
    struct Case {
        const char* keys;
        const char* reason;
        bool stays;
    };
    const Case cases[] = {
        { "c:1 c:0 c:/ c:0 PopupDone", byZero, true }, { "k:10/0 k:<enter>", byZero, true },
        { "c:5 c:/ c:0 c:=", byZero, true }, { "k:999999999999*999999999999 c:=", tooLarge, true },
        { "k:999999999999*999999999999 PopupDone", tooLarge, true },
        { "k:5-5 c:=", notAbove, true }, // Done became Close: now it says why
        { "k:5-8 c:=", notAbove, true }, { "k:5-8 PopupDone", notAbove, true },
        { "c:5 c:- c:sign", notAbove, true }, // a minus in front is said at once
        { "c:1 c:0 c:/ c:0 PopupDone c:backspace", "", true }, // the next key clears it
        { "k:5-8 c:= d:4", "", true }, { "c:1 c:0 c:/ c:4 c:=", "", true }, // 2.5: nothing to say
        { "c:0 c:.", "", true }, // on the way to 0.5
    };
    for (const auto& c : cases) {
        recorder->heard.clear();
        auto popup = open("0");
        press(c.keys);
        EXPECT_EQ(popup->refusalText(), c.reason) << c.keys;
        EXPECT_EQ(PopupHost::isShown(popup), c.stays) << c.keys;
        EXPECT_EQ(joined(recorder->heard), "") << c.keys;
        if (PopupHost::isShown(popup))
            popup->removeFromSuperview();
    }
}

// A second Done while the popup closes must not report twice.
TEST_F(AmountViewTest, AnswersOnce)
{
    auto popup = open("0");
    press("c:8");
    popup->doneButtonTapped();
    popup->doneButtonTapped();
    popup->cancelButtonTapped();
    host.driver.pumpUntilIdle();
    EXPECT_EQ(joined(recorder->heard), "entered 8");
}

// The text stays canonical; only what is shown follows the locale, also for typed separators.
TEST_F(AmountViewTest, KeepsTheTextCanonicalAndShowsItLocalised)
{
    base::Locale::setCurrent(base::Locale("de_DE"));
    base::NumberFormatter euros(base::NumberStyle::Currency, base::Locale("de_DE"));
    euros.setCurrencyCode("EUR");
    auto popup = open("0", euros);
    press("k:1234,5");
    EXPECT_EQ(popup->calcButtonView().currentText(), "1234.5");
    EXPECT_EQ(popup->amountLabelText(), "1234,5");
    EXPECT_EQ(popup->amountFieldText(), "1.234,5\u00a0€");
    press("k:*2 k:<enter>");
    EXPECT_EQ(joined(recorder->heard), "entered 2469");
}

// The popup used to set two fraction digits at most and none at least on the caller's formatter,
// which changed every amount the app showed after it.
TEST_F(AmountViewTest, LeavesTheCallersFormatterAsItWas)
{
    auto formatter = dollars();
    formatter.setMinimumFractionDigits(2);
    formatter.setMaximumFractionDigits(3);
    auto five = *base::Decimal::fromString("5");
    auto before = formatter.stringFromNumber(five);
    auto popup = open("5", formatter);
    EXPECT_EQ(popup->amountFieldText(), "$5") << "the popup's own copy shows no empty fraction";
    press("c:. c:1 c:2 c:3 PopupDone");
    EXPECT_EQ(joined(recorder->heard), "entered 5.12");
    EXPECT_EQ(formatter.stringFromNumber(five), before);
    EXPECT_EQ(before, "$5.00");
}

TEST_F(AmountViewTest, SnapshotsInLightAndDarkThemesAndOnATablet)
{
    struct Shot {
        const char* theme;
        const char* device;
        const char* file;
    };
    const Shot shots[] = {
        { "Tallibo Light", "", "amount_popup_light.png" },
        { "Tallibo Dark", "", "amount_popup_dark.png" },
        { "Tallibo Dark", "iPad", "amount_popup_tablet.png" },
    };
    host.window->setHidden(true);
    for (const auto& shot : shots) {
        AppThemeConfig::instance().setTheme(shot.theme);
        PopupHost tablet(shot.device);
        auto popup = AmountView::create(tablet.bounds(), *base::Decimal::fromString("1234.5"), dollars());
        tablet.show(popup);
        ASSERT_TRUE(tablet.driver.typeText("+10").isOk());
        tablet.driver.pumpUntilIdle();
        // The panel lies inside the window and above the bottom bar.
        ASSERT_TRUE(tablet.driver.snapshot(shot.file).isOk()) << shot.file;
        auto done = tablet.driver.findId("PopupDone");
        ASSERT_TRUE(done);
        EXPECT_FALSE(done->isHidden());
    }
}

} // namespace

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

// Takes digits and at most one point, with at most two digits after it, like an amount field.
class AmountRule : public ui::TextFieldDelegate {
public:
    int refused = 0;
    bool textFieldShouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& text) override
    {
        std::string next = field.text();
        next.replace(range.location, range.length, text);
        auto point = next.find('.');
        bool ok = next.find_first_not_of("0123456789.") == std::string::npos
            && (point == std::string::npos
                || (next.find('.', point + 1) == std::string::npos && next.size() - point <= 3));
        refused += ok ? 0 : 1;
        return ok;
    }
};

} // namespace

TEST(ControlsTextField, TypingThroughTheDriverHonoursTheDelegatesVeto)
{
    host::Driver driver;
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::white());
    auto field = std::make_shared<ui::TextField>(ui::Rect(20, 100, 280, 40));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setPlaceholder("Amount");
    auto rule = std::make_shared<AmountRule>();
    field->setDelegate(rule);
    root->addSubview(field);
    driver.showInWindow(root);

    EXPECT_FALSE(driver.typeText("1")) << "typing with no first responder fails";
    EXPECT_EQ(field->text(), "") << "the field takes no text before it is tapped";
    ASSERT_TRUE(driver.tap("Amount").ok());
    ASSERT_TRUE(field->isFirstResponder());
    // Typed one key at a time, as a user does: the letters, the second point and the third
    // decimal are refused.
    for (char c : std::string("12a.5.07"))
        ASSERT_TRUE(driver.typeText(std::string(1, c)).ok());
    EXPECT_EQ(field->text(), "12.50");
    EXPECT_EQ(rule->refused, 3);
    driver.pressKey(ui::Key::Backspace);
    driver.pressKey(ui::Key::Left);
    ASSERT_TRUE(driver.typeText("9").ok());
    EXPECT_EQ(field->text(), "12.95");
    EXPECT_TRUE(ui::Keyboard::isVisible());

    ASSERT_TRUE(driver.snapshot("controls_textfield_typing.png").ok());
    EXPECT_TRUE(root->endEditing(true));
    driver.pumpUntilIdle();
    EXPECT_FALSE(ui::Keyboard::isVisible());
}

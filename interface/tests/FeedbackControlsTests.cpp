#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/HapticManager.h"
#include "interface/VXCustomAlertView.h"
#include "interface/VlxButton.h"

namespace {

TEST(VlxButton, SwellsWhilePressedTapsTheHapticEngineAndShrinksBack)
{
    host::Driver driver("iPhone 6", 1);
    auto host = std::make_shared<ui::View>(ui::Screen::main().bounds());
    auto button = std::make_shared<VlxButton>(ui::Rect { { 100, 100 }, { 60, 60 } });
    int fired = 0;
    button->addAction([&fired](ui::Control&) { ++fired; }, ui::ControlEvents::TouchUpInside);
    host->addSubview(button);
    driver.showInWindow(host);

    int haptics = HapticManager::sharedManager().feedbackCount();
    button->buttonPress();
    driver.pumpUntilIdle();
    EXPECT_EQ(button->transform(), ui::AffineTransform::makeScale(1.3, 1.3));
    EXPECT_EQ(HapticManager::sharedManager().feedbackCount(), haptics + 1);

    // A whole tap: pressed, released, the owner's action once, back to normal size.
    ASSERT_TRUE(driver.tapView(button));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(button->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(HapticManager::sharedManager().feedbackCount(), haptics + 2);
    ui::Screen::main().reset();
}

TEST(VXCustomAlertView, OkAndCancelAnswerOnceAndRemoveThePopup)
{
    for (bool ok : { true, false }) {
        host::Driver driver("iPhone 6", 1);
        auto host = std::make_shared<ui::View>(ui::Screen::main().bounds());
        driver.showInWindow(host);
        auto popup = std::make_shared<VXCustomAlertView>();
        std::vector<bool> answers;
        popup->alertWithTitle("Delete", "Delete this account?", [&answers](bool answer) { answers.push_back(answer); });
        popup->showInView(*host);
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.find("Delete this account?"));
        EXPECT_EQ(popup->superview(), host.get());

        ASSERT_TRUE(driver.tap(ok ? "OK" : "Cancel"));
        driver.advance(VXCustomAlertView::kAnimationSeconds);
        EXPECT_EQ(answers, std::vector<bool> { ok });
        EXPECT_FALSE(popup->superview());
        EXPECT_FALSE(driver.find("Delete this account?"));
        ui::Screen::main().reset();
    }
}

// Shown over a screen (signing out, the invitation to sign in), the popup was a plain subview:
// Tab went on to the screen's controls behind it, Ctrl+N opened a new form under it. Over a
// screen as over the popup it belongs to, it holds the keys while it shows: Tab stays on its two
// buttons, a shortcut of the screens does nothing, and Escape answers Cancel. Pictures of it
// with the ring, on the phone and the tablet in both themes, go to the snapshots.
TEST(VXCustomAlertView, HoldsTheKeysOverTheViewItIsShownIn)
{
    struct Look {
        const char* device;
        const char* theme;
        const char* name;
    };
    const Look looks[] = {
        { "iPhone 6", "Tallibo Light", "phone-light" },
        { "iPhone 6", "Tallibo Dark", "phone-dark" },
        { "iPad", "Tallibo Light", "tablet-light" },
        { "iPad", "Tallibo Dark", "tablet-dark" },
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        AppThemeConfig::instance().setTheme(look.theme);
        CustomThemes::setCustomThemes();
        host::Driver driver(look.device, 1);
        auto screen = std::make_shared<ui::View>(ui::Screen::main().bounds());
        std::vector<std::string> behind;
        auto button = ui::Button::buttonWithType(ui::ButtonType::System);
        button->setFrame(ui::Rect { { 20, 40 }, { 120, 44 } });
        button->setTitle("Behind");
        button->addAction([&behind](ui::Control&) { behind.push_back("button"); }, ui::ControlEvents::TouchUpInside);
        screen->addSubview(button);
        auto window = driver.showInWindow(screen);
        window->keyCommands().add(
            { { ui::Key::Character, U'n', false, true, false }, [&behind] { behind.push_back("new"); } });

        auto popup = std::make_shared<VXCustomAlertView>();
        std::vector<bool> answers;
        popup->alertWithTitle("Signout", "Sign out?", [&answers](bool answer) { answers.push_back(answer); });
        popup->showInView(*screen);
        driver.pumpUntilIdle();
        EXPECT_TRUE(popup->isKeyScope());
        // It opens with the ring on OK, what Enter answers, and Tab goes round its two buttons.
        auto& focus = window->keyboardFocus();
        EXPECT_EQ(focus.focusedView(), popup->okBtn().get()) << "it opened with the ring elsewhere";
        EXPECT_TRUE(focus.isRingShown());
        const std::vector<ui::View*> round { popup->cancelBtn().get(), popup->okBtn().get(), popup->cancelBtn().get() };
        for (int tab = 1; tab <= 3; ++tab) {
            driver.pressKey(ui::Key::Tab);
            ui::View* focused = focus.focusedView();
            ASSERT_TRUE(focused) << "Tab " << tab;
            EXPECT_TRUE(focused->isDescendantOfView(popup.get())) << "Tab " << tab << " left the popup";
            EXPECT_EQ(focused, round[std::size_t(tab - 1)]) << "Tab " << tab;
        }
        EXPECT_TRUE(driver.snapshot(std::string("custom-alert-over-a-screen-") + look.name + ".png").isOk());
        driver.pressShortcut(U'n');
        EXPECT_TRUE(behind.empty()) << behind.front();
        EXPECT_TRUE(answers.empty());

        driver.pressKey(ui::Key::Escape);
        driver.advance(VXCustomAlertView::kAnimationSeconds);
        EXPECT_EQ(answers, std::vector<bool> { false });
        EXPECT_FALSE(popup->superview());
        EXPECT_TRUE(behind.empty());
        ui::Screen::main().reset();
    }
    AppThemeConfig::instance().setTheme("Tallibo Light");
    CustomThemes::setCustomThemes();
}

// The popup asks a question: keys given before it came (held while the screen still moved) were
// meant for the screen, not for an answer not read yet. An Enter held then does not answer OK.
TEST(VXCustomAlertView, TakesOnlyTheKeysPressedAfterItCame)
{
    host::Driver driver("iPhone 6", 1);
    auto screen = std::make_shared<ui::View>(ui::Screen::main().bounds());
    auto moving = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 40, 40 } });
    screen->addSubview(moving);
    driver.showInWindow(screen);
    ui::Animator::setInstant(false);
    ui::Animator::animateWithDuration(0.3, [&moving] { moving->setAlpha(0.5); });
    driver.pressKey(ui::Key::Return); // held while the view moves
    ASSERT_TRUE(ui::HeldInput::hasHeldInput()) << "nothing held the key";

    auto popup = std::make_shared<VXCustomAlertView>();
    std::vector<bool> answers;
    popup->alertWithTitle("Delete", "Delete this account?", [&answers](bool answer) { answers.push_back(answer); });
    popup->showInView(*screen);
    driver.advance(1);
    EXPECT_TRUE(answers.empty()) << "the Enter given before the question answered it";
    EXPECT_EQ(popup->superview(), screen.get());

    // An Enter pressed now answers it.
    driver.pressKey(ui::Key::Return);
    driver.advance(1);
    EXPECT_EQ(answers, std::vector<bool> { true });
    ui::Animator::setInstant(true);
    ui::Screen::main().reset();
}

} // namespace

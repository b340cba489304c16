#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/SegmentedControlCommon.h"
#include "interface/TextContrast.h"
#include "interface/VXMailViewController.h"
#include "interface/tests/TextContrastCheck.h"

namespace {

// Every theme of the shipped table.
const char* const kThemes[] = { "Tallibo Dark", "Tangerine Dark", "Tangerine High Contrast", "Emerald Dark",
    "Emerald High Contrast", "Aqua Dark", "Aqua High Contrast", "Fuchsia Dark", "Fuchsia High Contrast",
    "Tallibo Light", "Purple Light", "Purplest" };

void applyTheme(const char* name)
{
    AppThemeConfig::instance().setTheme(name);
    CustomThemes::setCustomThemes();
}

TEST(TextContrast, RatiosFollowRelativeLuminance)
{
    EXPECT_NEAR(contrastRatio(ui::Color::black(), ui::Color::white()), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(ui::Color::white(), ui::Color::white()), 1, 1e-9);
    // #767676 is the lightest grey that reads at 4.5:1 on white.
    EXPECT_NEAR(contrastRatio(ui::Color::fromRGBA8(0x76, 0x76, 0x76), ui::Color::white()), 4.54, 0.01);
    // A colour that does not read is mixed towards black or white just far enough, keeping its hue;
    // a readable one stays as it is.
    const auto green = ui::Color::fromRGBA8(47, 195, 47);
    const auto onWhite = readableTextColor(ui::Color::white(), green);
    EXPECT_GE(contrastRatio(onWhite, ui::Color::white()), 4.5);
    EXPECT_LT(contrastRatio(onWhite, ui::Color::white()), 5.5) << "no darker than it needs";
    EXPECT_GT(onWhite.g, 2 * onWhite.r) << "still green";
    const auto orange = ui::Color::fromRGBA8(0xF5, 0xA6, 0x23);
    EXPECT_GE(contrastRatio(readableTextColor(orange, orange), orange), 4.5);
    const auto grey = ui::Color::fromRGBA8(0x66, 0x66, 0x66);
    EXPECT_GT(relativeLuminance(readableTextColor(grey, orange)), relativeLuminance(orange)) << "lighter on grey";
    EXPECT_EQ(readableTextColor(ui::Color::white(), ui::Color::fromRGBA8(0x1A, 0x1A, 0x1A)).hexString(), "#1A1A1A");
}

// The window draws a colour in 8-bit channels: a mixed colour rounded there still reads, on dark,
// mid and light backgrounds, for faded greys and tints alike (a title at 4.50 in exact arithmetic
// was drawn at 4.48:1).
TEST(TextContrast, AMixedColourStillReadsOnceDrawnInEightBitChannels)
{
    auto drawn = [](ui::Color c) {
        auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        return ui::Color::fromRGBA8(channel(c.r), channel(c.g), channel(c.b));
    };
    std::string faults;
    for (int background = 0; background <= 255; background += 5) {
        for (const auto& preferred : { ui::Color::fromRGBA8(142, 142, 147), ui::Color::fromRGBA8(47, 195, 47),
                 ui::Color::fromRGBA8(244, 24, 24), ui::Color::fromRGBA8(0x1A, 0x1A, 0x1A) }) {
            for (double alpha : { 0.4, 0.56, 0.74, 1.0 }) {
                for (const auto& behind : { ui::Color::fromRGBA8(background, background, background),
                         ui::Color::fromRGBA8(background, background, std::min(255, background + 3)) }) {
                    const auto shown = drawn(composited(readableTextColor(behind, preferred.withAlpha(alpha)), behind));
                    if (contrastRatio(shown, behind) < kMinimumTextContrast)
                        faults += shown.hexString() + " on " + behind.hexString() + "; ";
                }
            }
        }
    }
    EXPECT_EQ(faults, "");
}

// The platform's own controls as the app shows them: a segmented control styled like the
// categories' (its selected title sat on its own accent fill, 1:1), a search bar with typed text,
// the mail composer with its recipient and with its "To" placeholder, an alert and an action
// sheet. Each text must read at 4.5:1 against what is drawn behind it, in every theme.
class ThemedControls : public ::testing::Test {
protected:
    host::Driver driver { "iPhone 6", 1 };

    std::string check(ui::View& root)
    {
        interfacetest::TextContrastCheck check(root);
        EXPECT_FALSE(check.measured().empty()) << "no text was measured";
        return check.faults();
    }

    std::shared_ptr<ui::ViewController> showRoot()
    {
        auto current = AppThemeConfig::instance().getTheme();
        auto root = std::make_shared<ui::ViewController>();
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        root->view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
        driver.pumpUntilIdle();
        return root;
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(ThemedControls, SegmentsAndSearchBarsReadInEveryTheme)
{
    for (const char* theme : kThemes) {
        applyTheme(theme);
        auto root = showRoot();
        const auto current = AppThemeConfig::instance().getTheme();
        auto segments = ui::SegmentedControl::withTitles({ "Expense", "Income" });
        segments->setFrame({ { 10, 20 }, { 300, 32 } });
        segments->setSelectedSegmentIndex(0);
        segments->setTintColor(current->fg_color_set_.theme_font_color_);
        ensureiOS12Style(*segments);
        root->view()->addSubview(segments);
        auto searching = std::make_shared<ui::SearchBar>(ui::Rect { { 0, 70 }, { 320, ui::SearchBar::kBarHeight } });
        searching->setBarTintColor(current->bg_color_set_.text_bg_color_);
        searching->setText("Groceries");
        root->view()->addSubview(searching);
        auto empty = std::make_shared<ui::SearchBar>(ui::Rect { { 0, 140 }, { 320, ui::SearchBar::kBarHeight } });
        empty->setBarTintColor(current->bg_color_set_.non_text_bg_color_);
        empty->setPlaceholder("Search");
        root->view()->addSubview(empty);
        driver.pumpUntilIdle();
        EXPECT_EQ(check(*root->view()), "") << theme;
        if (std::string(theme) == "Tallibo Dark") {
            EXPECT_TRUE(driver.snapshot("contrast_segments_search_dark.png").isOk());
        }
    }
}

TEST_F(ThemedControls, MailComposerReadsInEveryTheme)
{
    for (const char* theme : kThemes) {
        for (const bool withRecipient : { true, false }) {
            applyTheme(theme);
            auto root = showRoot();
            auto mail
                = std::make_shared<VXMailViewController>("Tallibo Backup", "Your backup is attached.", "Email Backup",
                    withRecipient ? std::vector<std::string> { "me@example.org" } : std::vector<std::string> {});
            root->presentViewController(ui::NavigationController::withRootViewController(mail), false);
            driver.pumpUntilIdle();
            EXPECT_EQ(check(*mail->view()), "") << theme << (withRecipient ? ", with a recipient" : ", empty");
            if (std::string(theme) == "Tallibo Dark" && !withRecipient) {
                EXPECT_TRUE(driver.snapshot("contrast_mail_dark.png").isOk());
            }
            root->dismissViewController(false);
            driver.pumpUntilIdle();
        }
    }
}

TEST_F(ThemedControls, AlertsAndActionSheetsReadInEveryTheme)
{
    for (const char* theme : kThemes) {
        for (const auto style : { ui::AlertControllerStyle::Alert, ui::AlertControllerStyle::ActionSheet }) {
            applyTheme(theme);
            showRoot();
            const bool sheet = style == ui::AlertControllerStyle::ActionSheet;
            auto alert = ui::AlertController::alertControllerWithTitle(
                sheet ? "Recurring" : "Delete Transaction", sheet ? "" : "This cannot be undone.", style);
            alert->addAction(ui::AlertAction::actionWithTitle("Monthly", ui::AlertActionStyle::Default));
            alert->addAction(ui::AlertAction::actionWithTitle("Delete", ui::AlertActionStyle::Destructive));
            alert->addAction(ui::AlertAction::actionWithTitle("Cancel", ui::AlertActionStyle::Cancel));
            alert->show(false);
            driver.pumpUntilIdle();
            // The title, the message (for the alert) and three buttons.
            interfacetest::TextContrastCheck measured(*alert->view());
            EXPECT_EQ(measured.measured().size(), sheet ? 4u : 5u) << theme;
            EXPECT_EQ(measured.faults(), "") << theme << (sheet ? ", action sheet" : ", alert");
            if (std::string(theme) == "Tallibo Dark" && sheet) {
                EXPECT_TRUE(driver.snapshot("contrast_action_sheet_dark.png").isOk());
            }
            ASSERT_TRUE(driver.tap("Cancel").isOk()) << theme;
            driver.pumpUntilIdle();
        }
    }
}

// The keyboard's focus ring, read from the drawn pixels: beside a button on the screen's
// background, on a bar (the text background) and on an alert's card (the popup background), the
// ring's colour must stand at 3:1 against the colour just outside it, in every theme.
TEST_F(ThemedControls, FocusRingReadsInEveryTheme)
{
    for (const char* theme : kThemes) {
        applyTheme(theme);
        auto root = showRoot();
        const auto current = AppThemeConfig::instance().getTheme();
        auto bar = std::make_shared<ui::View>(ui::Rect { { 0, 100 }, { 375, 80 } });
        bar->setBackgroundColor(current->bg_color_set_.text_bg_color_);
        root->view()->addSubview(bar);
        auto onScreen = ui::Button::buttonWithType(ui::ButtonType::System);
        onScreen->setTitle("Screen");
        onScreen->setFrame({ { 40, 30 }, { 120, 40 } });
        root->view()->addSubview(onScreen);
        auto onBar = ui::Button::buttonWithType(ui::ButtonType::System);
        onBar->setTitle("Bar");
        onBar->setFrame({ { 40, 20 }, { 120, 40 } });
        bar->addSubview(onBar);
        driver.pumpUntilIdle();

        std::string faults;
        auto measure = [&](const char* where) {
            auto& focus = ui::Screen::main().keyWindow()->keyboardFocus();
            auto* focused = focus.focusedView();
            ASSERT_TRUE(focused) << theme << ", " << where;
            auto ring = focus.ringRect(*focused);
            auto picture = driver.render();
            auto drawn = picture.colorAt({ ring.minX() - 1, ring.midY() });
            auto outside = picture.colorAt({ ring.minX() - 5, ring.midY() });
            if (contrastRatio(drawn, outside) < kMinimumRingContrast)
                faults += std::string(where) + " " + drawn.hexString() + " on " + outside.hexString() + "; ";
        };
        driver.pressKey(ui::Key::Tab);
        measure("screen");
        driver.pressKey(ui::Key::Tab);
        measure("bar");

        auto alert = ui::AlertController::alertControllerWithTitle("Keys", "", ui::AlertControllerStyle::Alert);
        alert->addAction(ui::AlertAction::actionWithTitle("Keep", ui::AlertActionStyle::Default));
        alert->addAction(ui::AlertAction::actionWithTitle("Cancel", ui::AlertActionStyle::Cancel));
        alert->show(false);
        driver.pumpUntilIdle();
        driver.pressKey(ui::Key::Tab);
        // The top of the ring of a button lies on the card, above the button.
        auto& focus = ui::Screen::main().keyWindow()->keyboardFocus();
        auto* focused = focus.focusedView();
        ASSERT_TRUE(focused) << theme;
        auto ring = focus.ringRect(*focused);
        auto picture = driver.render();
        auto drawn = picture.colorAt({ ring.midX(), ring.minY() - 1 });
        auto card = current->bg_color_set_.popup_bg_color_;
        if (contrastRatio(drawn, card) < kMinimumRingContrast)
            faults += "alert " + drawn.hexString() + " on " + card.hexString() + "; ";
        EXPECT_EQ(faults, "") << theme;
        if (std::string(theme) == "Tallibo Dark") {
            EXPECT_TRUE(driver.snapshot("focus_ring_alert_dark.png").isOk());
        }
        driver.pressKey(ui::Key::Escape);
        driver.pumpUntilIdle();
    }
}

} // namespace

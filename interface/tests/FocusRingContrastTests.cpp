#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/host/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/TextContrast.h"
#include "interface/ThemeConstants.h"
#include "interface/ThemedTableViewCell.h"

namespace {

std::vector<std::string> everyBuiltInTheme()
{
    auto names = ThemeConstants::lightThemeNames();
    for (const auto& dark : ThemeConstants::darkThemeNames())
        names.push_back(dark);
    return names;
}

class RingRows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        auto cell = ThemedTableViewCell::dequeue(table, "Row", ui::TableViewCellStyle::Default, {});
        cell->textLabel().setText("Row " + std::to_string(path.row));
        return cell;
    }
};

// The three kinds of control the ring has to show on, as the screens make them, on the screens'
// background: a button filled with the theme's accent (Sign in with Google), a switch that is on
// (its track in the accent too) and a list's row.
struct RingScreen {
    host::Driver driver { "iPhone 6", 1 };
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::Button> filled = ui::Button::buttonWithType(ui::ButtonType::Custom);
    std::shared_ptr<ui::Switch> on = std::make_shared<ui::Switch>();
    std::shared_ptr<RingRows> rows = std::make_shared<RingRows>();
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(ui::Rect { { 20, 300 }, { 335, 150 } });

    RingScreen()
    {
        auto theme = AppThemeConfig::instance().getTheme();
        auto root = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        auto& screen = *root->view();
        screen.setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

        filled->setFrame({ { 68, 100 }, { 240, 46 } });
        filled->setTitle("Sign in with Google");
        filled->setTitleColor(ui::Color::white());
        filled->setBackgroundColor(theme->fg_color_set_.theme_font_color_);
        filled->layer().setCornerRadius(6);
        screen.addSubview(filled);

        on->setOn(true);
        on->setFrame({ { 68, 200 }, on->sizeThatFits({ 0, 0 }) });
        screen.addSubview(on);

        table->setDataSource(rows);
        screen.addSubview(table);
        driver.pumpUntilIdle();
    }
    ~RingScreen() { ui::Screen::main().reset(); }
};

// What the pixels show across the top side of a ring, on a line down through the ring at `x`
// (window points): the ring's own pixels (those the ring changed) and the pixels that touch it
// outside (the background around the control) and inside (the control).
struct RingCrossing {
    std::vector<ui::Color> ring;
    ui::Color outside;
    ui::Color inside;
    std::string problem; // why nothing could be measured
};

RingCrossing crossRing(const gfx::Bitmap& without, const gfx::Bitmap& with, double x, double ringTop)
{
    constexpr int kSearch = 8; // points above and below the ring's rectangle that are looked at
    RingCrossing crossing;
    int first = 0;
    int last = -1;
    for (int y = int(ringTop) - kSearch; y <= int(ringTop) + kSearch; ++y) {
        const bool changed
            = without.colorAt({ x, double(y) }).hexString() != with.colorAt({ x, double(y) }).hexString();
        if (changed && last < first) {
            first = y;
            last = y;
        } else if (changed && y == last + 1) {
            last = y;
        }
    }
    if (last < first) {
        crossing.problem = "no ring drawn";
        return crossing;
    }
    for (int y = first; y <= last; ++y)
        crossing.ring.push_back(with.colorAt({ x, double(y) }));
    crossing.outside = with.colorAt({ x, double(first - 1) });
    crossing.inside = with.colorAt({ x, double(last + 1) });
    return crossing;
}

// The best contrast any of the ring's pixels has against `colour`: where a two-tone ring's one
// tone matches what lies beside it, the other must stand out.
double bestContrast(const std::vector<ui::Color>& ring, ui::Color colour)
{
    double best = 1;
    for (const auto& pixel : ring)
        best = std::max(best, contrastRatio(pixel, colour));
    return best;
}

} // namespace

// The keyboard's ring was drawn in the theme's accent alone, which is the very colour of the filled
// controls: on the green Sign in button and the switches that are on in Emerald Dark, on the orange
// ones in the light theme, it all but vanished. In every theme, the ring's drawn pixels must stand
// out at 3:1 both from the control they go round and from what lies around it.
TEST(FocusRingContrast, TheRingStandsOutFromEveryFillInEveryTheme)
{
    for (const auto& name : everyBuiltInTheme()) {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
        RingScreen screen;
        struct Probe {
            const char* what;
            ui::View* view; // what gets the focus
            double x; // where the line crosses the ring's top, from the ring's left
        };
        const double trackEnd = screen.on->bounds().height() / 2 + 1; // past the round end
        const Probe probes[] = {
            { "filled button", screen.filled.get(), 120 },
            { "switch that is on", screen.on.get(), trackEnd },
            { "row", screen.table.get(), 120 },
        };
        for (const auto& probe : probes) {
            auto& focus = screen.window->keyboardFocus();
            screen.driver.pumpUntilIdle();
            const auto without = screen.driver.render();
            ASSERT_TRUE(focus.focus(*probe.view, ui::KeyboardFocus::Cause::Keyboard)) << name << ", " << probe.what;
            screen.driver.pumpUntilIdle();
            ASSERT_TRUE(focus.isRingShown()) << name << ", " << probe.what;
            auto* ringed = focus.focusedView();
            ASSERT_TRUE(ringed) << name << ", " << probe.what;
            const auto ring = focus.ringRect(*ringed);
            const auto crossing = crossRing(without, screen.driver.render(), ring.minX() + probe.x, ring.minY());
            // Pictures to look at, in the themes the rings were first missed in.
            if (name == "Emerald Dark" || name == "Tallibo Light") {
                std::string file = "focus-ring-" + name + "-" + probe.what + ".png";
                std::replace(file.begin(), file.end(), ' ', '-');
                ASSERT_TRUE(screen.driver.snapshot(file).isOk()) << file;
            }
            ASSERT_EQ(crossing.problem, "") << name << ", " << probe.what;
            EXPECT_GE(bestContrast(crossing.ring, crossing.inside), kMinimumRingContrast)
                << name << ", " << probe.what << ": against " << crossing.inside.hexString();
            EXPECT_GE(bestContrast(crossing.ring, crossing.outside), kMinimumRingContrast)
                << name << ", " << probe.what << ": against " << crossing.outside.hexString();
        }
    }
}

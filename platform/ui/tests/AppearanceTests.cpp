#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Appearance.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include "UiTestSupport.h"

namespace appearancetests {

using namespace ui;

namespace {

    std::string describe(const std::optional<Color>& color)
    {
        if (!color)
            return "-";
        std::ostringstream out;
        out << int(color->r * 255 + 0.5) << "," << int(color->g * 255 + 0.5) << "," << int(color->b * 255 + 0.5) << ","
            << int(color->a * 255 + 0.5);
        return out.str();
    }

    std::string describe(const Font& font)
    {
        return font.name() + " " + std::to_string(int(font.pointSize()));
    }

    std::string describe(const TitleTextAttributes& attributes)
    {
        return describe(attributes.color) + "/" + (attributes.font ? describe(*attributes.font) : "-");
    }

    // Each control's looks that the appearance defaults reach, as one line of text.
    std::string describe(const Switch& control)
    {
        return "on " + describe(control.onTintColor()) + " thumb " + describe(control.thumbTintColor());
    }

    std::string describe(const SegmentedControl& control)
    {
        return "tint " + describe(control.tintColor()) + " background " + describe(control.backgroundColor())
            + " selected " + describe(control.selectedSegmentTintColor()) + " normal "
            + describe(control.titleTextAttributes(ControlState::Normal)) + " selected "
            + describe(control.titleTextAttributes(ControlState::Selected));
    }

    std::string describe(const BarButtonItem& item)
    {
        return "tint " + describe(item.tintColor()) + " normal "
            + describe(item.titleTextAttributes(ControlState::Normal)) + " highlighted "
            + describe(item.titleTextAttributes(ControlState::Highlighted)) + " disabled "
            + describe(item.titleTextAttributes(ControlState::Disabled));
    }

    std::string describe(const TableView& table)
    {
        return "background " + describe(table.backgroundColor()) + " separator " + describe(table.separatorColor());
    }

} // namespace

// Switches, segmented controls, bar button items and tables used to ignore the defaults set for
// their class and always came up in the toolkit's own colours.
TEST(Appearance, ControlsMadeAfterwardsTakeTheirClassDefaults)
{
    auto oldSwitch = std::make_shared<Switch>();
    auto oldSegments = SegmentedControl::withTitles({ "A", "B" });
    auto oldItem = BarButtonItem::withTitle("Done", BarButtonItemStyle::Plain, {});
    auto oldTable = std::make_shared<TableView>(Rect(0, 0, 320, 200), TableViewStyle::Plain);
    const std::string oldLooks[]
        = { describe(*oldSwitch), describe(*oldSegments), describe(*oldItem), describe(*oldTable) };

    Appearance::switchControl().onTintColor = Color::red();
    Appearance::switchControl().thumbTintColor = Color::blue();
    auto& segments = Appearance::segmentedControl();
    segments.tintColor = Color::green();
    segments.backgroundColor = Color::black();
    segments.selectedSegmentTintColor = Color::fromRGBA8(0x66, 0x66, 0x66);
    segments.normalTitleTextAttributes = { Color::white(), Font::named("Avenir-Book", 17) };
    segments.selectedTitleTextAttributes = { Color::red(), Font::named("Avenir-Medium", 17) };
    auto& items = Appearance::barButtonItem();
    items.tintColor = Color::blue();
    items.normalTitleTextAttributes = { Color::red(), Font::named("Avenir-Book", 15) };
    items.highlightedTitleTextAttributes.color = Color::green();
    items.disabledTitleTextAttributes.font = Font::named("Avenir-Light", 15);
    Appearance::tableView().backgroundColor = Color::clear();
    Appearance::tableView().separatorColor = Color::green();

    EXPECT_EQ(describe(Switch()), "on 255,0,0,255 thumb 0,0,255,255");
    EXPECT_EQ(describe(*SegmentedControl::withTitles({ "A", "B" })),
        "tint 0,255,0,255 background 0,0,0,255 selected 102,102,102,255 normal 255,255,255,255/Avenir-Book 17 "
        "selected 255,0,0,255/Avenir-Medium 17");
    const std::string itemLook = "tint 0,0,255,255 normal 255,0,0,255/Avenir-Book 15 highlighted 0,255,0,255/- "
                                 "disabled -/Avenir-Light 15";
    EXPECT_EQ(describe(*BarButtonItem::withTitle("Done", BarButtonItemStyle::Plain, {})), itemLook) << "withTitle";
    EXPECT_EQ(describe(*BarButtonItem::withCustomView(std::make_shared<View>())), itemLook) << "withCustomView";
    for (auto style : { TableViewStyle::Plain, TableViewStyle::InsetGrouped })
        EXPECT_EQ(describe(TableView(Rect(0, 0, 320, 200), style)), "background 0,0,0,0 separator 0,255,0,255")
            << int(style);

    // Controls that existed before keep the look they were made with.
    EXPECT_EQ(describe(*oldSwitch), oldLooks[0]);
    EXPECT_EQ(describe(*oldSegments), oldLooks[1]);
    EXPECT_EQ(describe(*oldItem), oldLooks[2]);
    EXPECT_EQ(describe(*oldTable), oldLooks[3]);
    EXPECT_NE(oldLooks[0], describe(Switch())) << "the defaults must differ from the built-in look to show anything";
}

// With no defaults set, a control keeps its built-in look, and a control's own setter wins over the default.
TEST(Appearance, OwnSettersOverrideDefaultsAndResetRestoresBuiltInLook)
{
    const std::string builtIn = describe(Switch());
    Appearance::switchControl().onTintColor = Color::red();
    Switch themed;
    themed.setOnTintColor(Color::blue());
    EXPECT_EQ(describe(themed.onTintColor()), "0,0,255,255");
    Appearance::reset();
    EXPECT_EQ(describe(Switch()), builtIn);
}

std::string describe(const NavigationBar& bar)
{
    return "bar " + describe(bar.barTintColor()) + " title " + describe(bar.titleTextAttributes()) + " translucent "
        + std::to_string(bar.isTranslucent());
}

std::string describe(const TableViewCell& cell)
{
    return "background " + describe(cell.backgroundColor()) + " font "
        + describe(const_cast<TableViewCell&>(cell).textLabel().font()) + " selected "
        + (cell.selectedBackgroundView() ? describe(cell.selectedBackgroundView()->backgroundColor()) : "-");
}

// The tablet's first pane was built before the theme set the defaults, so its bar kept the
// toolkit's light grey on dark themes. Controls take the defaults again when they first lay out in
// a window, keeping what code set on them; controls already shown keep their look.
TEST(Appearance, DefaultsSetBeforeTheFirstLayoutInAWindowReachControlsMadeEarlier)
{
    auto window = ui::testing::showWindow();
    auto shown = std::make_shared<NavigationBar>(Rect(0, 0, 320, 64));
    window->addSubview(shown);
    window->layoutIfNeeded();
    const std::string shownLook = describe(*shown);

    auto bar = std::make_shared<NavigationBar>(Rect(0, 0, 320, 64));
    auto ownTitle = std::make_shared<NavigationBar>(Rect(0, 0, 320, 64));
    ownTitle->setTitleTextAttributes({ Color::blue(), std::nullopt });
    auto cell = std::make_shared<TableViewCell>();
    auto ownCell = std::make_shared<TableViewCell>();
    ownCell->setBackgroundColor(Color::green());
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
    auto toggle = std::make_shared<Switch>();
    auto segments = SegmentedControl::withTitles({ "A", "B" });
    for (const auto& view :
        std::vector<std::shared_ptr<View>> { bar, ownTitle, cell, ownCell, table, toggle, segments })
        window->addSubview(view);
    // A screen laid out before it joins the window: its bar's first layout was outside one.
    auto screen = std::make_shared<View>(Rect(0, 0, 320, 480));
    auto nestedBar = std::make_shared<NavigationBar>(Rect(0, 0, 320, 64));
    screen->addSubview(nestedBar);
    screen->layoutIfNeeded();

    Appearance::navigationBar().barTintColor = Color::black();
    Appearance::navigationBar().translucent = false;
    Appearance::navigationBar().titleTextAttributes = { Color::white(), Font::named("Avenir-Medium", 20) };
    Appearance::tableViewCell().backgroundColor = Color::black();
    Appearance::tableViewCell().textLabelFont = Font::named("Avenir-Book", 16);
    Appearance::tableViewCell().selectedBackgroundColor = Color::red();
    Appearance::tableView().backgroundColor = Color::clear();
    Appearance::switchControl().onTintColor = Color::red();
    Appearance::segmentedControl().selectedSegmentTintColor = Color::fromRGBA8(0x66, 0x66, 0x66);
    window->addSubview(screen);
    window->layoutIfNeeded();
    EXPECT_EQ(describe(*nestedBar), "bar 0,0,0,255 title 255,255,255,255/Avenir-Medium 20 translucent 0");

    EXPECT_EQ(describe(*bar), "bar 0,0,0,255 title 255,255,255,255/Avenir-Medium 20 translucent 0");
    EXPECT_EQ(describe(*ownTitle), "bar 0,0,0,255 title 0,0,255,255/- translucent 0");
    EXPECT_EQ(describe(*cell), "background 0,0,0,255 font Avenir-Book 16 selected 255,0,0,255");
    EXPECT_EQ(describe(*ownCell), "background 0,255,0,255 font Avenir-Book 16 selected 255,0,0,255");
    EXPECT_EQ(describe(*table).substr(0, 18), "background 0,0,0,0");
    EXPECT_EQ(describe(*toggle).substr(0, 15), "on 255,0,0,255 ");
    EXPECT_EQ(describe(segments->selectedSegmentTintColor()), "102,102,102,255");
    EXPECT_EQ(describe(*shown), shownLook) << "a bar already shown keeps its look";
}

// A theme change left the bars and controls already on screen in the old theme's colours (a dark
// theme kept a light bar with a light title) until the app started again.
TEST(Appearance, ControlsOnScreenFollowAChangeOfTheDefaultsAtOnce)
{
    auto applyTheme = [](Color bar, Color title, Color cell, Color accent) {
        Appearance::navigationBar().barTintColor = bar;
        Appearance::navigationBar().titleTextAttributes = { title, Font::named("Avenir-Medium", 20) };
        Appearance::tableViewCell().backgroundColor = cell;
        Appearance::tableView().backgroundColor = cell;
        Appearance::switchControl().onTintColor = accent;
        Appearance::segmentedControl().selectedSegmentTintColor = accent;
        Appearance::didChange();
    };
    applyTheme(Color::white(), Color::black(), Color::white(), Color::red());
    auto window = ui::testing::showWindow();
    auto bar = std::make_shared<NavigationBar>(Rect(0, 0, 320, 64));
    auto ownTitle = std::make_shared<NavigationBar>(Rect(0, 0, 320, 64));
    ownTitle->setTitleTextAttributes({ Color::blue(), std::nullopt });
    auto cell = std::make_shared<TableViewCell>();
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
    auto toggle = std::make_shared<Switch>();
    auto segments = SegmentedControl::withTitles({ "A", "B" });
    for (const auto& view : std::vector<std::shared_ptr<View>> { bar, ownTitle, cell, table, toggle, segments })
        window->addSubview(view);
    window->layoutIfNeeded();
    EXPECT_EQ(describe(*bar), "bar 255,255,255,255 title 0,0,0,255/Avenir-Medium 20 translucent 1");

    const Color dark = Color::fromRGBA8(0x22, 0x22, 0x22);
    applyTheme(dark, Color::white(), dark, Color::green());
    window->layoutIfNeeded();
    EXPECT_EQ(describe(*bar), "bar 34,34,34,255 title 255,255,255,255/Avenir-Medium 20 translucent 1");
    EXPECT_EQ(describe(*ownTitle), "bar 34,34,34,255 title 0,0,255,255/- translucent 1") << "its own title stays";
    EXPECT_EQ(describe(*cell).substr(0, 24), "background 34,34,34,255 ");
    EXPECT_EQ(describe(*table).substr(0, 24), "background 34,34,34,255 ");
    EXPECT_EQ(describe(*toggle).substr(0, 15), "on 0,255,0,255 ");
    EXPECT_EQ(describe(segments->selectedSegmentTintColor()), "0,255,0,255");

    // And back again.
    applyTheme(Color::white(), Color::black(), Color::white(), Color::red());
    window->layoutIfNeeded();
    EXPECT_EQ(describe(*bar), "bar 255,255,255,255 title 0,0,0,255/Avenir-Medium 20 translucent 1");
}

} // namespace appearancetests

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/TextContrast.h"
#include "interface/ThemeConstants.h"
#include "interface/ThemedTableViewCell.h"

namespace {

std::vector<std::string> builtInThemes()
{
    auto names = ThemeConstants::lightThemeNames();
    for (const auto& dark : ThemeConstants::darkThemeNames())
        names.push_back(dark);
    return names;
}

void useTheme(const std::string& name)
{
    AppThemeConfig::instance().setTheme(name);
    CustomThemes::setCustomThemes();
}

// One section of `rows` themed rows; each new cell gets the 15-point title its set-up gives.
class ThemedRows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        auto cell = ThemedTableViewCell::dequeue(
            table, "Row", ui::TableViewCellStyle::Value1, [this](ui::TableViewCell& made) {
                ++made_;
                made.textLabel().setFont(ui::Font::named("Avenir-Medium", 15));
            });
        cell->textLabel().setText("Row " + std::to_string(path.row));
        cell->detailTextLabel().setText("$1.00");
        return cell;
    }
    int made() const { return made_; }

    int rows = 3;

private:
    int made_ = 0;
};

struct TableScreen {
    host::Driver driver { "iPhone 6", 1 };
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ThemedRows> source = std::make_shared<ThemedRows>();
    std::shared_ptr<ui::TableView> table;

    TableScreen()
    {
        auto root = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        table = std::make_shared<ui::TableView>(root->view()->bounds());
        table->setDataSource(source);
        root->view()->addSubview(table);
        driver.pumpUntilIdle();
    }
    ~TableScreen() { ui::Screen::main().reset(); }
};

// In every built-in theme a pressed row keeps its title and detail readable on the highlight. Rows
// set up by hand used to leave the pressed text white, which the light themes' pale highlight
// swallows (the month list of the top reports, the side menu, About's last row).
TEST(ThemedTableViewCell, APressedRowReadsInEveryTheme)
{
    for (const auto& name : builtInThemes()) {
        useTheme(name);
        TableScreen screen;
        auto cell = screen.table->cellForRowAtIndexPath({ 0, 0 });
        ASSERT_TRUE(cell) << name;
        cell->setHighlighted(true);
        ASSERT_TRUE(cell->selectedBackgroundView()) << name;
        const auto pressed = composited(cell->selectedBackgroundView()->backgroundColor(), cell->backgroundColor());
        for (auto* label : { &cell->textLabel(), &cell->detailTextLabel() }) {
            ASSERT_TRUE(label->isHighlighted()) << name;
            EXPECT_GE(
                contrastRatio(composited(label->highlightedTextColor().value_or(label->textColor()), pressed), pressed),
                kMinimumTextContrast)
                << name << ": '" << label->text() << "'";
        }
    }
}

// A reused row takes the colours of the theme chosen since it was made, and keeps what its
// set-up gave it, which runs once for each cell made. Rows coloured only when made used to keep
// the old theme.
TEST(ThemedTableViewCell, AReusedRowFollowsTheThemeAndKeepsItsSetUp)
{
    useTheme("Tallibo Light");
    TableScreen screen;
    const int made = screen.source->made();
    ASSERT_EQ(made, 3);

    useTheme("Tallibo Dark");
    screen.table->reloadData();
    screen.driver.pumpUntilIdle();
    EXPECT_EQ(screen.source->made(), made) << "the rows are reused, not made again";
    const auto theme = AppThemeConfig::instance().getTheme();
    for (int row = 0; row < 3; ++row) {
        auto cell = screen.table->cellForRowAtIndexPath({ 0, row });
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->backgroundColor(), theme->bg_color_set_.text_bg_color_) << row;
        EXPECT_EQ(cell->textLabel().textColor(), theme->fg_color_set_.text_font_color_) << row;
        EXPECT_EQ(cell->detailTextLabel().textColor(), theme->fg_color_set_.detail_text_font_color_) << row;
        EXPECT_EQ(cell->textLabel().font(), ui::Font::named("Avenir-Medium", 15)) << row;
        EXPECT_EQ(cell->detailTextLabel().font(), ui::Font::named("Avenir-Book", 16)) << row;
    }
}

} // namespace

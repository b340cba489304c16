#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/host/Driver.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/IncomeCategoryIconContainer.h"

namespace {

constexpr int kColumns = 7;
constexpr double kCellWidth = 104;
constexpr double kCellHeight = 74;
constexpr double kIconSide = 36;

// The pixels of one icon drawn in black at 48 × 48, as a text that tells pictures apart.
std::string fingerprint(const ui::Image& image)
{
    auto bitmap = gfx::Bitmap::withPointSize({ 24, 24 }, 2);
    bitmap.clear();
    {
        gfx::Context context(bitmap);
        image.draw(context, { { 0, 0 }, { 24, 24 } }, ui::Color::black());
    }
    std::string pixels;
    for (int y = 0; y < bitmap.pixelHeight(); ++y) {
        const auto* row = bitmap.row(y);
        for (int x = 0; x < bitmap.pixelWidth(); ++x)
            pixels += static_cast<char>((row[x] >> 24) > 127 ? '#' : '.');
    }
    return pixels;
}

// Every icon of a table with its index and name under it, as a grid.
std::shared_ptr<ui::View> sheet(const CategoryIconTable& table)
{
    auto theme = AppThemeConfig::instance().getTheme();
    int rows = static_cast<int>((table.count() + kColumns - 1) / kColumns);
    auto view = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { kColumns * kCellWidth, rows * kCellHeight } });
    view->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    for (std::int64_t index = 1; index <= static_cast<std::int64_t>(table.count()); ++index) {
        double x = static_cast<double>((index - 1) % kColumns) * kCellWidth;
        double y = static_cast<double>((index - 1) / kColumns) * kCellHeight;
        auto icon = std::make_shared<ui::ImageView>(table.getImageFrom(index));
        icon->setFrame({ { x + (kCellWidth - kIconSide) / 2, y + 6 }, { kIconSide, kIconSide } });
        icon->setTintColor(theme->fg_color_set_.theme_font_color_);
        view->addSubview(icon);
        auto label = std::make_shared<ui::Label>(ui::Rect { { x + 2, y + 44 }, { kCellWidth - 4, 28 } });
        label->setFont(ui::Font::named("Avenir-Book", 9));
        label->setTextColor(theme->fg_color_set_.text_font_color_);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setNumberOfLines(2);
        label->setText(std::to_string(index) + " " + std::string(table.imageNameFrom(index)));
        view->addSubview(label);
    }
    return view;
}

TEST(CategoryIcons, EveryNameHasAPictureOfItsOwnWithinItsTable)
{
    for (const auto* table :
        { &IncomeCategoryIconContainer::instance().table(), &ExpenseCategoryIconContainer::instance().table() }) {
        std::map<std::string, std::string> seen; // fingerprint → name
        for (std::int64_t index = 1; index <= static_cast<std::int64_t>(table->count()); ++index) {
            std::string name(table->imageNameFrom(index));
            EXPECT_TRUE(table->hasPicture(index)) << name << " shows the placeholder";
            auto print = fingerprint(*table->getImageFrom(index));
            EXPECT_NE(print.find('#'), std::string::npos) << name << " draws nothing";
            auto [at, added] = seen.emplace(print, name);
            EXPECT_TRUE(added) << name << " looks the same as " << at->second;
        }
    }
}

TEST(CategoryIcons, AMissingPictureShowsThePlaceholderInItsPlace)
{
    CategoryIconTable table({ "c_book", "no_such_picture", "c_bus" }, 1);
    EXPECT_TRUE(table.hasPicture(1));
    EXPECT_FALSE(table.hasPicture(2));
    EXPECT_TRUE(table.hasPicture(3)); // the table does not shift
    ASSERT_TRUE(table.getImageFrom(2));
    EXPECT_EQ(fingerprint(*table.getImageFrom(2)), fingerprint(*ui::Image::named("category_icon_placeholder")));
    EXPECT_EQ(fingerprint(*table.getImageFrom(3)), fingerprint(*ui::Image::named("c_bus")));
    EXPECT_FALSE(table.getImageFrom(4));
    // The log says which name has no picture.
    std::ifstream file(base::Paths::logs() / base::Log::fileName());
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_NE(log.str().find("\"no_such_picture\" has no picture"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("\"c_bus\" has no picture"), std::string::npos);
}

TEST(CategoryIcons, SnapshotOfBothTablesAtTwiceTheSize)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        host::Driver driver("iPad", 2); // room for a whole table
        struct Sheet {
            const CategoryIconTable* table;
            const char* name;
        };
        const Sheet sheets[] = { { &IncomeCategoryIconContainer::instance().table(), "income" },
            { &ExpenseCategoryIconContainer::instance().table(), "expense" } };
        for (const auto& item : sheets) {
            auto view = sheet(*item.table);
            auto window = driver.showInWindow(view);
            std::string file = std::string("category-icons-") + item.name + "-"
                + (std::string(theme) == "Tallibo Light" ? "light" : "dark") + "@2x.png";
            auto status = driver.snapshot(*view, file);
            EXPECT_TRUE(status.isOk()) << status.message();
            window->setHidden(true);
        }
    }
}

} // namespace

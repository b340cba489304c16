#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Label.h"

#include "ExportScreensTestSupport.h"
#include "backup/screens/SelectDateRangeView.h"
#include "backup/screens/SelectPeriodView.h"
#include "interface/AppThemeConfig.h"

namespace {

// The pictures to look at: the popup and each chooser, in a light and a dark theme, on a phone
// and on a tablet. The card's title bar must show the theme's text background (nothing left
// undrawn where the title sits), with its title and Cancel on it.
class ExportSnapshotTest : public exporttest::ExportScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    ExportSnapshotTest()
        : ExportScreenTest(GetParam())
    {
    }

    // Writes the picture `name`, then checks it: the title bar of the card `card` (found by its
    // Cancel) is filled with the theme's text background, and its title and Cancel are drawn on it.
    void snap(const std::string& name, const std::string& card)
    {
        driver.pumpUntilIdle();
        std::string device = std::string(GetParam()) == "iPad" ? "-tablet" : "";
        ASSERT_TRUE(driver.snapshot(name + device + ".png").isOk()) << name;

        auto cancel = driver.findId(card + ".cancel");
        ASSERT_TRUE(cancel && cancel->superview()) << name << ": no title bar with " << card << ".cancel";
        const ui::View& bar = *cancel->superview();
        const ui::Rect area = bar.convertRect(bar.bounds(), nullptr);
        const auto picture = driver.render();
        const double scale = picture.scale();
        std::map<std::uint32_t, int> counts;
        for (int y = int(std::ceil(area.minY() * scale)); y < int(area.maxY() * scale); ++y)
            for (int x = int(std::ceil(area.minX() * scale)); x < int(area.maxX() * scale); ++x)
                ++counts[picture.row(y)[x] & 0xffffff];
        ASSERT_FALSE(counts.empty()) << name << ": the title bar is off the screen";
        const auto commonest = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
        const auto expected = AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_;
        EXPECT_EQ(hex(commonest), hex(rgb(expected))) << name << ": the title bar is not the theme's text background";
        // The title: pixels far from the bar's colour where its label lies.
        const ui::Label* title = nullptr;
        for (const auto& subview : bar.subviews())
            if (auto* label = dynamic_cast<const ui::Label*>(subview.get()); label && !label->text().empty())
                title = label;
        ASSERT_TRUE(title) << name << ": no title on the title bar";
        const ui::Rect titleArea = title->convertRect(title->bounds(), nullptr);
        int drawn = 0;
        for (int y = int(std::ceil(titleArea.minY() * scale)); y < int(titleArea.maxY() * scale); ++y)
            for (int x = int(std::ceil(titleArea.minX() * scale)); x < int(titleArea.maxX() * scale); ++x)
                drawn += farApart(picture.row(y)[x], commonest) ? 1 : 0;
        EXPECT_GT(drawn, 20) << name << ": the title '" << title->text() << "' is not drawn on the title bar";
    }

    static std::uint32_t rgb(ui::Color color)
    {
        auto byte = [](double value) { return std::uint32_t(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
        return byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    }
    static std::string hex(std::uint32_t pixel)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%06x", pixel & 0xffffff);
        return text;
    }
    // Whether two colours differ by more than a third of the range in some channel.
    static bool farApart(std::uint32_t a, std::uint32_t b)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > 85)
                return true;
        return false;
    }
};

TEST_P(ExportSnapshotTest, PopupAndChoosers)
{
    makeAccount("Travel, abroad");
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        std::string suffix = std::string(theme) == "Tallibo Light" ? "-light" : "-dark";
        auto popup = openPopup();
        snap("export-email-popup" + suffix, "EmailTransactionView");

        tap("EmailTransactionView.row0");
        snap("export-account-chooser" + suffix, "SelectExportAccountListView");
        tap("SelectExportAccountListView.cancel");
        settle();

        tap("EmailTransactionView.row1");
        snap("export-period-chooser" + suffix, "SelectPeriodView");
        tap("SelectPeriodView.row4");
        snap("export-date-range-chooser" + suffix, "SelectDateRangeView");
        tap("SelectDateRangeView.done");
        settle();
        snap("export-period-chooser-custom" + suffix, "SelectPeriodView");
        tap("SelectPeriodView.done");
        settle();

        tap("EmailTransactionView.row2");
        snap("export-type-chooser" + suffix, "SelectTransactionView");
        tap("SelectTransactionView.cancel");
        settle();
        popup->removeFromSuperview();
        driver.pumpUntilIdle();
    }
}

// Used to go wrong: on the phone a custom range's period value was cut to "Nov 20, 2026 -...", the
// value kept to what the title's fixed share of the row left it. Beside a short title the value
// takes the rest of the row and shows both dates whole; every row's title and value show whole and
// apart, in a light and a dark theme.
TEST_P(ExportSnapshotTest, ThePeriodValueShowsBothDates)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        auto popup = openPopup();
        popup->didSelectPeriodRangeWithStartDate(storetest::at(2026, 11, 20), storetest::at(2026, 12, 16));
        driver.pumpUntilIdle();
        const auto values = popup->rowValues();
        ASSERT_EQ(values.size(), 3u);
        EXPECT_NE(values[1].find(" - "), std::string::npos) << values[1];
        for (int row = 0; row < 3; ++row) {
            const std::string name = std::string(theme) + ", row " + std::to_string(row);
            auto rowView = driver.findId("EmailTransactionView.row" + std::to_string(row));
            ASSERT_TRUE(rowView) << name;
            const ui::Label* title = nullptr;
            const ui::Label* value = nullptr;
            for (const auto& child : rowView->subviews()) {
                if (auto* label = dynamic_cast<const ui::Label*>(child.get())) {
                    if (label->text() == values[std::size_t(row)])
                        value = label;
                    else if (!label->text().empty())
                        title = label;
                }
            }
            ASSERT_TRUE(title && value) << name;
            for (const ui::Label* label : { title, value }) {
                const auto laidOut = gfx::measureText(label->text(), label->textStyle(), label->bounds().size);
                EXPECT_FALSE(laidOut.isTruncated) << name << ": '" << label->text() << "' is cut";
            }
            EXPECT_LE(title->frame().maxX(), value->frame().minX()) << name << ": the title and value overlap";
        }
        const std::string file = std::string("export-period-range-")
            + (std::string(GetParam()) == "iPad" ? "tablet" : "phone") + "-"
            + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
        ASSERT_TRUE(driver.snapshot(file).isOk());
        popup->removeFromSuperview();
    }
    AppThemeConfig::instance().setTheme("Tallibo Light");
}

INSTANTIATE_TEST_SUITE_P(Devices, ExportSnapshotTest, ::testing::Values("iPhone 6", "iPad"));

} // namespace

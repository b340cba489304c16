#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"

#include "ExportScreensTestSupport.h"
#include "backup/screens/SelectDateRangeView.h"
#include "backup/screens/SelectPeriodView.h"
#include "interface/AppThemeConfig.h"

namespace {

// The pictures to look at: the popup and each chooser, in a light and a dark theme, on a phone
// and on a tablet. The card's title bar must show the theme's text background (nothing left
// undrawn where the title sits).
class ExportSnapshotTest : public exporttest::ExportScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    ExportSnapshotTest()
        : ExportScreenTest(GetParam())
    {
    }

    void snap(const std::string& name)
    {
        driver.pumpUntilIdle();
        std::string device = std::string(GetParam()) == "iPad" ? "-tablet" : "";
        ASSERT_TRUE(driver.snapshot(name + device + ".png").isOk()) << name;
    }
};

TEST_P(ExportSnapshotTest, PopupAndChoosers)
{
    makeAccount("Travel, abroad");
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(theme);
        std::string suffix = std::string(theme) == "Tallibo Light" ? "-light" : "-dark";
        auto popup = openPopup();
        snap("export-email-popup" + suffix);

        tap("EmailTransactionView.row0");
        snap("export-account-chooser" + suffix);
        tap("SelectExportAccountListView.cancel");
        settle();

        tap("EmailTransactionView.row1");
        snap("export-period-chooser" + suffix);
        tap("SelectPeriodView.row4");
        snap("export-date-range-chooser" + suffix);
        tap("SelectDateRangeView.done");
        settle();
        snap("export-period-chooser-custom" + suffix);
        tap("SelectPeriodView.done");
        settle();

        tap("EmailTransactionView.row2");
        snap("export-type-chooser" + suffix);
        tap("SelectTransactionView.cancel");
        settle();
        popup->removeFromSuperview();
        driver.pumpUntilIdle();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ExportSnapshotTest, ::testing::Values("iPhone 6", "iPad"));

} // namespace

#include <gtest/gtest.h>

#include "platform/ui/Image.h"

// Every image the shell names, with and without ".png", resolves to a picture of some size.
TEST(ShellImages, EveryNamedImageExists)
{
    const char* names[] = { "home_tab", "history_tab", "addBtnIcon", "report_tab", "settings_tab", "back",
        "dotted_loader_img", "rightArrow", "rightArrow_mo", "account", "account_mo", "history", "history_mo", "themes",
        "themes_mo", "reports", "reports_mo", "security", "security_mo", "utilities", "utilities_mo", "info", "info_mo",
        "recent", "recent_mo", "shortcutNewExpense", "shortcutNewIncome", "shortcutReport", "shortcutSearch",
        "account_settings", "add_btn" };
    for (const char* name : names) {
        for (const std::string& spelled : { std::string(name), std::string(name) + ".png" }) {
            auto image = ui::Image::named(spelled);
            ASSERT_TRUE(image) << spelled;
            EXPECT_GT(image->size().width, 0) << spelled;
            EXPECT_GT(image->size().height, 0) << spelled;
        }
    }
}

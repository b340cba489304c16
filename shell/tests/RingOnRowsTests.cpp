// The ring on a list's rows over the running app, by keys alone: what Enter acts on is the row the
// user sees ringed, one ring shows, and it is always in sight.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/data/FetchRequest.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/RingInSight.h"

#include "interface/AppThemeConfig.h"
#include "shell/tests/ShellKeysFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

namespace ringonrows {

constexpr const char* kDevices[] = { "iPhone 6", "iPad" };

class RingOnRowsTest : public ShellKeysTest {
protected:
    // Launches on `device` with `count` expenses of 1.01, 2.02, … in the default account, and shows
    // History by keys.
    std::string openHistoryWith(const char* device, int count)
    {
        start(device);
        auto account = AccountManager().getDefaultAccount();
        if (!account)
            return "no default account";
        // The rows a case before left go first: each case starts from the same rows.
        base::Status error;
        for (const auto& row : StoreContext::get()->executeFetchEx(data::FetchRequest { "Expense" }, error))
            StoreContext::get()->deleteObject(row);
        if (!error.isOk())
            return "the expenses could not be read: " + error.message();
        for (int n = 1; n <= count; ++n) {
            auto amount = base::Decimal::fromString(std::to_string(n) + "." + (n < 10 ? "0" : "") + std::to_string(n));
            if (!ExpenseControl().addNewExpenseWithAmount(
                    *amount, "Food", base::Clock::now(), "None", "", nullptr, account))
                return "the expense " + std::to_string(n) + " was not added";
        }
        if (!StoreContext::get()->save().isOk())
            return "the expenses were not saved";
        const bool tablet = std::string(device) == "iPad";
        return play(tablet ? std::vector<std::string> { "to:Menu › Accounts", "row:History" }
                           : std::vector<std::string> { "History" });
    }

    // Tabs from where the ring is down the whole list, and answers the rows' Delete buttons in the
    // order Tab met them.
    std::vector<std::string> deletesByTab()
    {
        std::vector<std::string> met;
        for (int i = 0; i < 80; ++i) {
            key(ui::Key::Tab);
            const std::string at = ring();
            if (at.starts_with("Delete, "))
                met.push_back(at);
            else if (!met.empty())
                break;
        }
        return met;
    }

    // Whether a question shows: an alert's window over the app's, or a popup in it.
    bool asking() { return &window() != root().view()->window() || focus().isInPopup(); }

    // "" while the ringed view is in sight, else where it lies.
    std::string outOfSight() { return ui::testing::outOfSight(focus()); }

    // The amount in a Delete's name, as the store's amounts are written: "Delete, Food $4.04" is 4.04.
    static std::string amountOf(const std::string& name)
    {
        auto amount = base::Decimal::fromString(name.substr(name.rfind('$') + 1));
        return amount ? amount->toString() : name;
    }
};

// Used to go wrong: on the last row's Delete, Enter asked, and Escape gave the ring to the row
// above (out of sight) or to the list; a second Enter and Ok then deleted another row. Escape gives
// the ring back to the Delete that asked, in sight, and the second Enter asks about that row.
TEST_F(RingOnRowsTest, AQuestionAboutARowGivesTheRingBackToThatRow)
{
    struct Way {
        const char* name;
        int row; // the row's place among the Delete buttons Tab met; -1 the last
        bool fromBelow; // reached by Shift+Tab from the last row
        const char* theme; // the ring's picture is taken in light and in dark themes
        const char* picture; // where the answered question's picture goes, "" for none
    };
    const Way ways[] = {
        { "the last row", -1, false, "Tallibo Light", "last-light" },
        { "the first row", 0, false, "Tallibo Dark", "first-dark" },
        { "a middle row", 6, false, "Tallibo Light", "" },
        { "a row reached by Shift+Tab from below", 9, true, "Tallibo Dark", "from-below-dark" },
    };
    // The next test starts in the light theme again, however this one ends.
    struct LightAgain {
        ~LightAgain() { AppThemeConfig::instance().setTheme("Tallibo Light"); }
    } lightAgain;
    for (const char* device : kDevices) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(device) + ", " + way.name);
            AppThemeConfig::instance().setTheme(way.theme);
            ASSERT_EQ(openHistoryWith(device, 13), "");
            const auto deletes = deletesByTab();
            ASSERT_EQ(deletes.size(), 13u) << "Tab did not meet every row's Delete";
            const std::string chosen = way.row < 0 ? deletes.back() : deletes[std::size_t(way.row)];
            if (way.fromBelow)
                ASSERT_TRUE(tabTo(deletes.back(), true)) << tabbed_;
            ASSERT_TRUE(tabTo(chosen, true)) << tabbed_;
            const std::string before = savedExpenses();

            key(ui::Key::Return);
            ASSERT_TRUE(asking()) << "Enter on " << chosen << " asked nothing";
            key(ui::Key::Escape);
            EXPECT_FALSE(asking()) << "Escape left the question up";
            EXPECT_EQ(ring(), chosen) << "Escape gave the ring elsewhere";
            EXPECT_EQ(outOfSight(), "");
            if (*way.picture) {
                const std::string layout = std::string(device) == "iPad" ? "tablet" : "phone";
                ASSERT_TRUE(
                    driver->snapshot("history-question-answered-" + layout + "-" + way.picture + ".png").isOk());
            }
            key(ui::Key::Return);
            ASSERT_TRUE(asking()) << "the second Enter asked nothing";
            ASSERT_TRUE(tabTo("Ok")) << tabbed_;
            key(ui::Key::Return);
            waitForBackgroundWork();

            // The row chosen is gone, and every other row stays.
            std::vector<std::string> left;
            std::string text = savedExpenses();
            for (std::size_t at = 0; at < text.size();) {
                auto end = text.find("; ", at);
                left.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
                at = end == std::string::npos ? text.size() : end + 2;
            }
            std::vector<std::string> wantedRows;
            for (const auto& each : deletes) {
                if (each != chosen)
                    wantedRows.push_back(amountOf(each));
            }
            std::sort(left.begin(), left.end());
            std::sort(wantedRows.begin(), wantedRows.end());
            EXPECT_EQ(left, wantedRows) << "before: " << before;
            shutDown();
        }
    }
}

} // namespace ringonrows

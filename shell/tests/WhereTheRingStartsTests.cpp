// Where the ring starts on every screen, sheet, popup and alert the app shows, each opened by keys
// alone from what opens it, on the phone and the tablet: the stop the ring is on once it has
// opened, and where one Tab takes it from there.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/KeyboardFocus.h"

#include "shell/tests/RingKeysFixture.h"

namespace wheretheringstarts {

// The app driven by keys alone (RingKeysTest): "Name" steps tab to a stop and press Enter on it,
// "row:Name" steps a list to its row and presses Enter, "wait:Name" waits for a stop to show.
class WhereTheRingStartsTest : public RingKeysTest { };

struct Case {
    const char* device;
    const char* shown; // what is shown, as the user calls it
    std::vector<std::string> steps; // from Home, just launched
    const char* ring; // the stop the ring is on once it has opened
    const char* afterTab; // where one Tab takes it
};

std::vector<Case> cases()
{
    const char* phone = "iPhone 6";
    const char* tablet = "iPad";
    return {
        { phone, "Accounts", { "Accounts" }, "Accounts", "Rename, Home" },
        { phone, "History tab", { "History" }, "Select Account", "Previous" },
        { phone, "Reports tab", { "Reports" }, "Reports", "Home" },
        { phone, "Settings tab", { "Settings" }, "Settings", "Home" },
        { phone, "Account Settings", { "Settings", "row:Account Settings" }, "Account Settings", "Home" },
        { phone, "General Settings", { "Settings", "row:General Settings" }, "General Settings",
            "Show Dashboard View, Show Dashboard View" },
        { phone, "Alerts", { "Settings", "row:General Settings", "row:Alerts" }, "Alerts", "Alerts, Alerts" },
        { phone, "Security Settings", { "Settings", "row:Security" }, "Security", "Home" },
        { phone, "Utilities", { "Settings", "row:Utilities" }, "Utilities", "Home" },
        // Its explanatory text is no stop: Tab goes on to the tab bar.
        { phone, "Backup / Restore", { "Settings", "row:Utilities", "row:Backup / Restore" }, "Email Backup", "Home" },
        { phone, "Recurring Transactions", { "Settings", "row:Utilities", "row:Recurring Transactions" },
            "Recurring Transactions", "Home" },
        // A popup that sends on Enter opens on its Send.
        { phone, "Email Transactions", { "Settings", "row:Utilities", "row:Email Transactions" }, "Send", "Cancel" },
        { phone, "Upload Spreadsheet", { "Settings", "row:Utilities", "row:Upload Spreadsheet" }, "Upload", "Cancel" },
        { phone, "Cloud Sync", { "Settings", "row:Utilities", "row:Cloud Sync" }, "Cloud Sync", "Link" },
        // A mail composer opens on its recipients.
        { phone, "Email Backup's composer",
            { "Settings", "row:Utilities", "row:Backup / Restore", "Email Backup", "wait:To" }, "To", "Cancel" },
        // The range picker opens on its wheels.
        { phone, "Select Date Range",
            { "Settings", "row:Utilities", "row:Email Transactions", "to:Period, This Month", "enter", "end", "enter" },
            "January, 15, 2026", "Cancel" },
        { tablet, "Accounts", { "Accounts" }, "Accounts", "Rename, Home" },
        { tablet, "History", { "to:Menu › Accounts", "row:History" }, "Select Account", "Previous" },
        // From the pane's last stop Tab goes round to the side menu, on the screen's row.
        { tablet, "Reports", { "to:Menu › Accounts", "row:Reports" }, "Reports", "Menu › Reports" },
        { tablet, "Security", { "to:Menu › Accounts", "row:Security" }, "Security", "Menu › Security" },
        { tablet, "Utilities", { "to:Menu › Accounts", "row:Utilities" }, "Utilities", "Menu › Utilities" },
        { tablet, "Settings", { "to:Menu › Accounts", "row:Settings" }, "Settings", "Menu › Settings" },
        { tablet, "Email Backup's composer",
            { "to:Menu › Accounts", "row:Utilities", "row:Backup / Restore", "Email Backup", "wait:To" }, "To",
            "Cancel" },
    };
}

TEST_F(WhereTheRingStartsTest, EachScreenOpensWithTheRingOnItsFirstOrChosenStop)
{
    std::string faults;
    std::string seen;
    for (const auto& c : cases()) {
        start(c.device);
        if (auto fault = play(c.steps); !fault.empty()) {
            faults += std::string(c.device) + ", " + c.shown + ": " + fault + "\n";
            shutDown();
            continue;
        }
        const std::string opened = ring();
        key(ui::Key::Tab);
        const std::string tabbed = ring();
        seen += std::string("{ \"") + c.device + "\", \"" + c.shown + "\": \"" + opened + "\" / \"" + tabbed + "\" }\n";
        if (opened != c.ring || tabbed != c.afterTab)
            faults += std::string(c.device) + ", " + c.shown + ": opens on \"" + opened + "\", Tab goes to \"" + tabbed
                + "\"; wanted \"" + c.ring + "\" and \"" + c.afterTab + "\"\n";
        shutDown();
    }
    EXPECT_EQ(faults, "") << seen;
}

// Back, by Escape and by Alt+Left, from what was opened by keys: the ring comes back on what opened
// it, not on the first stop of the screen behind.
TEST_F(WhereTheRingStartsTest, BackRingsWhatOpenedTheScreen)
{
    struct Back {
        const char* device;
        const char* shown;
        std::vector<std::string> steps; // from Home, just launched
        const char* opener; // the stop the ring is on once Back has gone
    };
    const char* phone = "iPhone 6";
    const char* tablet = "iPad";
    const std::vector<Back> backs = {
        { phone, "Accounts", { "Accounts" }, "Accounts" },
        { phone, "Timeline report", { "Reports", "row:Timeline Reports" }, "Reports › Timeline Reports" },
        { phone, "General Settings", { "Settings", "row:General Settings" }, "Settings › General Settings" },
        { tablet, "Accounts", { "Accounts" }, "Accounts" },
        { tablet, "Timeline report", { "to:Menu › Accounts", "row:Reports", "Reports", "row:Timeline Reports" },
            "Reports › Timeline Reports" },
        { tablet, "General Settings", { "to:Menu › Accounts", "row:Settings", "Settings", "row:General Settings" },
            "Settings › General Settings" },
    };
    std::string faults;
    for (const auto& c : backs) {
        for (const bool alt : { false, true }) {
            const std::string how = alt ? "Alt+Left" : "Escape";
            start(c.device);
            if (auto fault = play(c.steps); !fault.empty()) {
                faults += std::string(c.device) + ", " + c.shown + ": " + fault + "\n";
                shutDown();
                continue;
            }
            const std::string opened = ring();
            auto* in = focus().focusedView();
            std::weak_ptr<ui::View> inOpened = in ? in->sharedView() : std::weak_ptr<ui::View> {};
            key(alt ? ui::Key::Left : ui::Key::Escape, false, alt);
            const std::string back = ring();
            // What was opened has gone: the ring cannot be on it still.
            if (!in)
                faults += std::string(c.device) + ", " + c.shown + ": opened with no ring\n";
            else if (auto still = inOpened.lock(); still && still->window())
                faults += std::string(c.device) + ", " + c.shown + ": " + how + " did not go back\n";
            else if (back != c.opener)
                faults += std::string(c.device) + ", " + c.shown + " (opened on \"" + opened + "\"), " + how
                    + ": rings \"" + back + "\"; wanted \"" + c.opener + "\"\n";
            shutDown();
        }
    }
    EXPECT_EQ(faults, "");
}

// The ring taken off a screen by the keys (Tab from a report's last stop goes to the tab bar):
// Back still goes back, as it does in any desktop app, and rings what opened the screen.
TEST_F(WhereTheRingStartsTest, BackFromTheTabBarGoesBackInTheScreenShown)
{
    for (const bool alt : { false, true }) {
        SCOPED_TRACE(alt ? "Alt+Left" : "Escape");
        start("iPhone 6");
        ASSERT_EQ(play({ "Reports", "row:Timeline Reports" }), "");
        key(ui::Key::Tab);
        ASSERT_EQ(ring(), "Home") << "the report's one stop is followed by the tab bar";
        key(alt ? ui::Key::Left : ui::Key::Escape, false, alt);
        EXPECT_EQ(ring(), "Reports › Timeline Reports");
        shutDown();
    }
}

} // namespace wheretheringstarts

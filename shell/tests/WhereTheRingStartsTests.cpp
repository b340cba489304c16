// Where the ring starts on every screen, sheet, popup and alert the app shows, each opened by keys
// alone from what opens it, on the phone and the tablet: the stop the ring is on once it has
// opened, and where one Tab takes it from there.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/KeyboardFocus.h"

#include "shell/tests/ShellKeysFixture.h"

namespace wheretheringstarts {

// The app driven by keys alone (ShellKeysTest): "Name" steps tab to a stop and press Enter on it,
// "row:Name" steps a list to its row and presses Enter, "wait:Name" waits for a stop to show.
class WhereTheRingStartsTest : public ShellKeysTest { };

struct Case {
    const char* device;
    const char* shown; // what is shown, as the user calls it
    std::vector<std::string> steps; // from Home, just launched
    const char* ring; // the stop the ring is on once it has opened: a list's as "List › Row"
    const char* afterTab; // where one Tab takes it
    const char* enter = nullptr; // for a list: where the ring is once Enter opened the row ringed
};

std::vector<Case> cases()
{
    const char* phone = "iPhone 6";
    const char* tablet = "iPad";
    return {
        // An account's card opens nothing itself: its buttons do.
        { phone, "Accounts", { "Accounts" }, "Accounts › Home", "Rename, Home" },
        { phone, "History tab", { "History" }, "Select Account", "Previous" },
        // Enter takes the ringed account, and the popup gives the ring back to what opened it.
        { phone, "History's Select Account", { "History", "enter" }, "Select Account › Home", "Done",
            "Select Account" },
        { phone, "Reports tab", { "Reports" }, "Reports › Category Reports", "Home", "Day" },
        { phone, "Category report", { "Reports", "enter" }, "Day", "Previous period" },
        // With nothing booked the top reports say so in their one row.
        { phone, "Top Expenses report", { "Reports", "down", "enter" }, "Home › No Reports Available", "Home" },
        { phone, "Top Income report", { "Reports", "down", "down", "enter" }, "Home › No Reports Available", "Home" },
        { phone, "Timeline report", { "Reports", "row:Timeline Reports" }, "Timeline Reports › Balance", "Home" },
        { phone, "Settings tab", { "Settings" }, "Settings › Account Settings", "Home",
            "Account Settings › Account Options" },
        { phone, "Account Settings", { "Settings", "row:Account Settings" }, "Account Settings › Account Options",
            "Home", "Account Options › Show Upcoming Transactions" },
        { phone, "General Settings", { "Settings", "row:General Settings" }, "General Settings › Show Dashboard View",
            "Show Dashboard View" },
        { phone, "Alerts", { "Settings", "row:General Settings", "row:Alerts" }, "Alerts › Alerts", "Alerts" },
        { phone, "Security Settings", { "Settings", "row:Security" }, "Security › Automatic Backup Service", "Home",
            "Sign in with Google" },
        // With one account, Account Transfer says it needs a second: the message has the ring.
        { phone, "Utilities", { "Settings", "row:Utilities" }, "Utilities › Account Transfer", "Home", "Ok" },
        // Its explanatory text is no stop: Tab goes on to the tab bar.
        { phone, "Backup / Restore", { "Settings", "row:Utilities", "row:Backup / Restore" }, "Email Backup", "Home" },
        { phone, "Recurring Transactions", { "Settings", "row:Utilities", "row:Recurring Transactions" },
            "Recurring Transactions › Recurring Account Transfer", "Home", "Recurring Account Transfer" },
        // An empty list says so in a row that opens nothing: the keys stand on no row there.
        { phone, "Recurring Account Transfers",
            { "Settings", "row:Utilities", "row:Recurring Transactions", "row:Recurring Account Transfer" },
            "Recurring Account Transfer", "Home" },
        { phone, "Recurring Incomes and Expenses",
            { "Settings", "row:Utilities", "row:Recurring Transactions", "row:Recurring Income & Expense" },
            "Recurring Income & Expense", "Home" },
        // A popup that sends on Enter opens on its Send.
        { phone, "Email Transactions", { "Settings", "row:Utilities", "row:Email Transactions" }, "Send", "Cancel" },
        { phone, "Upload Spreadsheet", { "Settings", "row:Utilities", "row:Upload Spreadsheet" }, "Upload", "Cancel" },
        { phone, "Cloud Sync", { "Settings", "row:Utilities", "row:Cloud Sync" }, "Cloud Sync › DropBox Sync",
            "Link, DropBox Sync" },
        { tablet, "Accounts", { "Accounts" }, "Accounts › Home", "Rename, Home" },
        { tablet, "History", { "to:Menu › Accounts", "row:History" }, "Select Account", "Previous" },
        // From the pane's last stop Tab goes round to the side menu, on the screen's row.
        { tablet, "Reports", { "to:Menu › Accounts", "row:Reports" }, "Reports › Category Reports", "Menu › Reports",
            "Day" },
        { tablet, "Category report", { "to:Menu › Accounts", "row:Reports", "enter" }, "Day", "Previous period" },
        { tablet, "Security", { "to:Menu › Accounts", "row:Security" }, "Security › Automatic Backup Service",
            "Menu › Security", "Sign in with Google" },
        { tablet, "Utilities", { "to:Menu › Accounts", "row:Utilities" }, "Utilities › Account Transfer",
            "Menu › Utilities", "Ok" },
        { tablet, "Settings", { "to:Menu › Accounts", "row:Settings" }, "Settings › Account Settings",
            "Menu › Settings", "Account Settings › Account Options" },
        { tablet, "Recent", { "to:Menu › Accounts", "row:Recent" }, "Recent", "Menu › Recent" },
        // A mail composer opens on its recipients.
        { phone, "Email Backup's composer",
            { "Settings", "row:Utilities", "row:Backup / Restore", "Email Backup", "wait:To" }, "To", "Cancel" },
        // The range picker opens on its wheels.
        { phone, "Select Date Range",
            { "Settings", "row:Utilities", "row:Email Transactions", "to:Period, This Month", "enter", "end", "enter" },
            "January, 15, 2026", "Cancel" },
        { tablet, "Email Backup's composer",
            { "to:Menu › Accounts", "row:Utilities", "row:Backup / Restore", "Email Backup", "wait:To" }, "To",
            "Cancel" },
    };
}

// What a case shows, as a line of the table above.
std::string written(const Case& c, const std::string& opened, const std::string& tabbed, const std::string& entered)
{
    return std::string("{ ") + (c.device == std::string("iPad") ? "tablet" : "phone") + ", \"" + c.shown + "\": \""
        + opened + "\", \"" + tabbed + "\"" + (c.enter ? ", \"" + entered + "\"" : std::string()) + " }\n";
}

// Each screen opens with the ring on its stop, and a list screen's ring is on a named row (its
// chosen, else its first), which Enter opens: about twenty list screens opened with the ring round
// the whole list, and Enter did nothing until Down was pressed.
TEST_F(WhereTheRingStartsTest, EachScreenOpensWithTheRingOnItsFirstOrChosenStop)
{
    std::string faults;
    std::string seen;
    for (const auto& c : cases()) {
        const std::string name = std::string(c.device) + ", " + c.shown + ": ";
        start(c.device);
        if (auto fault = play(c.steps); !fault.empty()) {
            faults += name + fault + "\n";
            shutDown();
            continue;
        }
        const std::string opened = ring();
        key(ui::Key::Tab);
        const std::string tabbed = ring();
        shutDown();
        std::string entered;
        if (c.enter) {
            // Opened again: Enter on the row it rings.
            start(c.device);
            if (auto fault = play(c.steps); !fault.empty())
                faults += name + "opened again: " + fault + "\n";
            key(ui::Key::Return);
            entered = ring();
            shutDown();
        }
        seen += written(c, opened, tabbed, entered);
        if (opened != c.ring || tabbed != c.afterTab)
            faults += name + "opens on \"" + opened + "\", Tab goes to \"" + tabbed + "\"; wanted \"" + c.ring
                + "\" and \"" + c.afterTab + "\"\n";
        if (c.enter && entered != c.enter)
            faults += name + "Enter on \"" + opened + "\" rings \"" + entered + "\"; wanted \"" + c.enter + "\"\n";
        if (c.enter && entered == opened)
            faults += name + "Enter on \"" + opened + "\" opened nothing\n";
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
        { tablet, "Timeline report", { "to:Menu › Accounts", "row:Reports", "to:Reports", "row:Timeline Reports" },
            "Reports › Timeline Reports" },
        { tablet, "General Settings", { "to:Menu › Accounts", "row:Settings", "to:Settings", "row:General Settings" },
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

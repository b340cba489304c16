// Where the ring starts on every screen, sheet, popup and alert the app shows, each opened by keys
// alone from what opens it, on the phone and the tablet: the stop the ring is on once it has
// opened, and where one Tab takes it from there.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/ui/KeyboardFocus.h"

#include "shell/tests/ShellKeysFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeExpDBInterface.h"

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

// What is wrong with a name the trace gives a stop ("Focus: <name>"), or "": a stop, a list and the
// row its keys stand on ("Settings › Utilities") and a control's row ("Delete, Coffee 8.40") are
// each named in words. No part of it is empty, nor code (an identifier such as "PasscodeField", a
// class's name, "row 3"), and no part of a stop's or a row's name says the same twice ("Alerts,
// Alerts").
std::string whatIsWrongWith(const std::string& name)
{
    static const std::regex kIdentifier("[A-Za-z]*[a-z][A-Z][A-Za-z0-9]*|[A-Za-z0-9]*_[A-Za-z0-9_]*");
    static const std::regex kRowNumber("[Rr]ow [0-9]+");
    if (name.empty())
        return "empty";
    if (name.find("::") != std::string::npos || name.find("VX") != std::string::npos
        || name.find("Ctrl") != std::string::npos)
        return "code";
    // The levels ("List › Row"), each in its parts ("Delete, Coffee 8.40").
    for (std::size_t level = 0; level <= name.size();) {
        std::size_t end = name.find(" › ", level);
        const std::string levelName = name.substr(level, end == std::string::npos ? std::string::npos : end - level);
        std::set<std::string> said;
        for (std::size_t part = 0; part <= levelName.size();) {
            std::size_t comma = levelName.find(", ", part);
            const std::string text
                = levelName.substr(part, comma == std::string::npos ? std::string::npos : comma - part);
            const bool blank = text.find_first_not_of(' ') == std::string::npos;
            if (blank)
                return "an empty part";
            if (std::regex_match(text, kIdentifier) || std::regex_match(text, kRowNumber))
                return "code: \"" + text + "\"";
            if (!said.insert(text).second)
                return "\"" + text + "\" twice";
            if (comma == std::string::npos)
                break;
            part = comma + 2;
        }
        if (end == std::string::npos)
            break;
        level = end + std::string(" › ").size();
    }
    return "";
}

TEST(FocusNames, TheCheckFindsNamesThatAreNoWords)
{
    struct Named {
        const char* name;
        const char* wrong;
    };
    for (const auto& c : std::vector<Named> {
             { "Settings › Utilities", "" },
             { "Delete, Coffee 8.40", "" },
             { "Link, DropBox Sync", "" },
             { "Alerts › Alerts", "" }, // the screen and its row of that name
             { "Select Currency - Home › US Dollar, $", "" },
             { "", "empty" },
             { "Select Currency - Home › ", "an empty part" },
             { "PasscodeField", "code: \"PasscodeField\"" },
             { "row 3, Transactions", "code: \"row 3\"" },
             { "Menu › row 2", "code: \"row 2\"" },
             { "VXPickerCell", "code" },
             { "CurrencyListTableViewCtrl", "code" },
             { "ui::TableView", "code" },
             { "Alerts, Alerts", "\"Alerts\" twice" },
             { "Show Dashboard View, Show Dashboard View", "\"Show Dashboard View\" twice" },
         })
        EXPECT_EQ(whatIsWrongWith(c.name), c.wrong) << c.name;
}

// The trace's lines since `from` (a place in the log file), with the place after them.
std::string traceSince(std::uintmax_t& from)
{
    std::ifstream in(base::Paths::logs() / std::string(base::Log::fileName()));
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::string since = from <= text.size() ? text.substr(from) : text;
    from = text.size();
    return since;
}

// An expense of 4.50 in `category` (made where it is not yet), today, in the default account.
void bookExpenseOfToday(const std::string& category)
{
    ExpenseData record;
    record.accounts_ = AccountManager().getDefaultAccount();
    record.amount_ = *base::Decimal::fromString("4.50");
    record.category_ = category;
    if (!ExpenseCategoryControl().get(category)) {
        SubCategoryData made;
        made.name_ = category;
        ASSERT_TRUE(ExpenseCategoryControl().add(made, "").isOk()) << category;
    }
    record.date_ = base::Date(base::Clock::now().timeIntervalSince1970() - 3600);
    record.lastRecurringDate_ = record.date_;
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record).isOk()) << category;
}

// The names of the "Focus: " lines in `trace`.
std::vector<std::string> focusNames(const std::string& trace)
{
    std::vector<std::string> names;
    const std::string mark = "Focus: ";
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (auto at = line.find(mark); at != std::string::npos)
            names.push_back(line.substr(at + mark.size()));
    }
    return names;
}

// Used to go wrong: the trace named stops as code ("PasscodeField", "row 2, Transactions"), twice
// over ("Alerts, Alerts") or not at all (a currency row, whose words are in labels of its own:
// "Select Currency - Home › "). Every screen of the table above, and the currency lists, walked by
// Tab, Shift+Tab and the arrows: each stop the ring goes to is named in words, in one line.
TEST_F(WhereTheRingStartsTest, EveryFocusLineNamesItsStopInWords)
{
    struct TracingAsItWas {
        bool was = base::Log::tracing();
        ~TracingAsItWas() { base::Log::setTracing(was); }
    } tracingAsItWas;
    base::Log::setTracing(true);
    // A screen walked, with three expenses of today booked first where the list needs rows.
    struct Walk {
        Case screen;
        bool expenses = false;
    };
    std::vector<Walk> walks;
    for (auto& c : cases())
        walks.push_back({ std::move(c) });
    const char* phone = "iPhone 6";
    const char* tablet = "iPad";
    // The currency lists, whose rows show their words in labels of their own.
    walks.push_back(
        { { phone, "Select Currency", { "Settings", "row:Account Settings", "row:Select Currency, USD" }, "", "" } });
    walks.push_back({ { tablet, "Select Currency",
        { "to:Menu › Accounts", "row:Settings", "to:Settings", "row:Account Settings", "to:Account Settings",
            "row:Select Currency, USD" },
        "", "" } });
    walks.push_back({ { phone, "Accounts' currency popup", { "Accounts", "to:Currency, Home", "enter" }, "", "" } });
    // Lists of transactions, and a passcode's step.
    walks.push_back({ { phone, "History with expenses", { "History", "to:Search" }, "", "" }, true });
    walks.push_back({ { tablet, "Recent with expenses", { "to:Menu › Accounts", "row:Recent" }, "", "" }, true });
    walks.push_back({ { phone, "Passcode Lock's first step",
        { "Settings", "row:Security", "row:Passcode Lock", "row:Passcode Lock", "enter" }, "", "" } });
    std::string faults;
    std::string seen;
    for (const auto& [c, expenses] : walks) {
        const std::string screen = std::string(c.device) + ", " + c.shown;
        start(c.device);
        if (expenses) {
            for (const auto* category : { "Coffee", "Lunch", "Taxi" })
                bookExpenseOfToday(category);
        }
        std::uintmax_t from = 0;
        (void)traceSince(from);
        if (auto fault = play(c.steps); !fault.empty())
            faults += screen + ": " + fault + "\n";
        // Each key that moves the ring says where it went, in one line.
        std::vector<std::pair<std::string, std::function<void()>>> moves;
        for (int i = 0; i < 8; ++i)
            moves.push_back({ "Tab", [this] { key(ui::Key::Tab); } });
        for (int i = 0; i < 2; ++i)
            moves.push_back({ "Shift+Tab", [this] { key(ui::Key::Tab, true); } });
        for (int i = 0; i < 2; ++i)
            moves.push_back({ "Down", [this] { key(ui::Key::Down); } });
        std::vector<std::string> names = focusNames(traceSince(from));
        // Where the ring is: the stop, and the row a list's keys stand on. A wheel turned stays where
        // it is, though its name tells its new value.
        auto place = [this] {
            auto* stop = focus().focusedView();
            return std::pair { stop, stop ? stop->keyRowIndex() : -1 };
        };
        for (const auto& [press, move] : moves) {
            const std::string before = ring();
            const auto was = place();
            move();
            const std::string after = ring();
            const auto told = focusNames(traceSince(from));
            names.insert(names.end(), told.begin(), told.end());
            // A list's keys on a row: the line names the list and that row.
            if (place().second >= 0 && !told.empty() && told.back().find(" › ") == std::string::npos)
                faults += screen + ": " + press + " rang a row of \"" + told.back() + "\" and the trace named none\n";
            if (place() != was && focus().isRingShown() && told.empty())
                faults += screen + ": " + press + " moved the ring from \"" + before + "\" to \"" + after
                    + "\" and the trace said nothing\n";
        }
        for (const auto& name : names) {
            seen += screen + ": " + name + "\n";
            if (auto wrong = whatIsWrongWith(name); !wrong.empty())
                faults += screen + ": \"" + name + "\" is " + wrong + "\n";
        }
        shutDown();
    }
    EXPECT_EQ(faults, "") << seen;
}

} // namespace wheretheringstarts

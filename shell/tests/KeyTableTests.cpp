// The README's table of keys against the app: every key it lists is pressed on the headless app
// where it should act, and the test fails when a listed key does nothing there, or when the table
// lists a key this test has no check for.
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/data/FetchRequest.h"
#include "platform/host/InputRouter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "entry/screens/popups/AmountView.h"
#include "entry/screens/popups/VXDateSelectionView.h"
#include "shell/KeyboardShortcuts.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeExpDBInterface.h"

namespace {

// The rows of the README's "Keys" table, as "keys: what they do".
std::vector<std::string> readmeRows()
{
    std::ifstream file(base::testing::sourceFolder() / "README.md");
    std::vector<std::string> keys;
    std::string line;
    bool inTable = false;
    while (std::getline(file, line)) {
        if (line == "## Keys") {
            inTable = true;
            continue;
        }
        if (inTable && line.starts_with("## "))
            break;
        if (!inTable || !line.starts_with("| ") || line.starts_with("| Key ") || line.starts_with("| ---"))
            continue;
        auto end = line.find(" | ", 2);
        auto last = line.rfind(" |");
        keys.push_back(line.substr(2, end - 2) + ": " + line.substr(end + 3, last - end - 3));
    }
    return keys;
}

// The first cells of the rows of the README's "Keys" table.
std::vector<std::string> readmeKeys()
{
    std::vector<std::string> keys;
    for (const auto& row : readmeRows())
        keys.push_back(row.substr(0, row.find(": ")));
    return keys;
}

class KeyTableTest : public ShellLaunchTest {
protected:
    void SetUp() override
    {
        ShellLaunchTest::SetUp();
        launch("iPhone 6");
        waitForBackgroundWork();
    }

    void key(ui::Key which, bool shift = false, bool control = false, bool alt = false)
    {
        ui::KeyEvent event;
        event.key = which;
        event.shift = shift;
        event.control = control;
        event.alt = alt;
        host::InputRouter::deliver(event);
        settle();
    }
    void shortcut(char32_t character, bool shift = false)
    {
        driver->pressShortcut(character, shift);
        settle();
    }
    bool type(const std::string& text)
    {
        bool typed = driver->typeText(text).isOk();
        settle();
        return typed;
    }
    // Runs what waits for a delay (a popup closing after a pick) and any animation to its end.
    void settle() { driver->advance(1); }

    IncExpTransactionViewController* form()
    {
        return dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
    }
    std::size_t expenses()
    {
        data::FetchRequest request { "Expense" };
        base::Status error;
        return StoreContext::get()->executeFetchEx(request, error).size();
    }
    std::optional<int> selectedRow()
    {
        auto row = form() ? form()->visibleForm().tableView_()->indexPathForSelectedRow() : std::nullopt;
        return row ? std::optional(row->row) : std::nullopt;
    }
    template <typename View> bool showsPopup()
    {
        auto* window = root().view()->window();
        for (const auto& view : window ? window->subviews() : std::vector<std::shared_ptr<ui::View>> {}) {
            if (std::dynamic_pointer_cast<View>(view))
                return true;
        }
        return false;
    }
    bool showsKeyList() { return driver->find("Keys") != nullptr; }
    static bool isDone(const ui::View* view)
    {
        return view && view->accessibilityIdentifier() == "IncExpTransactionDone";
    }

    // An expense of today in the default account, saved as the add screen saves one.
    void addExpenseOfToday(int serial)
    {
        ExpenseData record;
        record.accounts_ = AccountManager().getDefaultAccount();
        record.amount_ = base::Decimal::fromString(std::to_string(serial + 1));
        record.category_ = "Row " + std::to_string(serial);
        if (!ExpenseCategoryControl().get(record.category_)) {
            SubCategoryData category;
            category.name_ = record.category_;
            ASSERT_TRUE(ExpenseCategoryControl().add(category, "").isOk()) << serial;
        }
        record.date_ = base::Date(base::Clock::now().timeIntervalSince1970() - 3600 + serial);
        record.lastRecurringDate_ = record.date_;
        ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record).isOk()) << serial;
    }

    // A new expense form with `digits` as its amount, the amount popup closed.
    void formWithAmount(const std::string& digits)
    {
        shortcut(U'n');
        ASSERT_TRUE(form());
        ASSERT_TRUE(type(digits));
        key(ui::Key::Return);
        ASSERT_FALSE(showsPopup<AmountView>());
    }
};

} // namespace

TEST_F(KeyTableTest, EveryKeyOfTheReadmeActs)
{
    // Each check answers what went wrong, or nothing when the keys acted.
    using Check = std::function<std::string()>;
    const std::map<std::string, Check> checks {
        { "Tab / Shift+Tab",
            [&]() -> std::string {
                // Two steps on and one back: a Shift+Tab taken for a Tab would move on to a third.
                auto& focus = ui::Screen::main().keyWindow()->keyboardFocus();
                key(ui::Key::Tab);
                auto* first = focus.focusedView();
                key(ui::Key::Tab);
                auto* second = focus.focusedView();
                key(ui::Key::Tab, true);
                auto* back = focus.focusedView();
                if (!first || !second || first == second)
                    return "Tab did not move the focus on";
                if (back != first)
                    return "Shift+Tab did not move the focus back";
                return {};
            } },
        { "Enter",
            [&]() -> std::string {
                // With the ring on a list's row Enter opens the row; on the form's Done it saves.
                auto before = expenses();
                formWithAmount("5");
                auto& focus = ui::Screen::main().keyWindow()->keyboardFocus();
                for (int i = 0; i < 12 && !isDone(focus.focusedView()); ++i)
                    key(ui::Key::Tab);
                if (!isDone(focus.focusedView()))
                    return "Tab never reached the form's Done";
                key(ui::Key::Return);
                return expenses() == before + 1 ? "" : "Enter saved no expense";
            } },
        { "Ctrl+Enter / Ctrl+S",
            [&]() -> std::string {
                auto before = expenses();
                formWithAmount("5");
                key(ui::Key::Return, false, true);
                formWithAmount("6");
                shortcut(U's');
                return expenses() == before + 2 ? "" : "Ctrl+Enter and Ctrl+S did not both save";
            } },
        { "Escape",
            [&]() -> std::string {
                shortcut(U'n');
                key(ui::Key::Escape);
                return form() ? "Escape left the untouched form open" : "";
            } },
        { "Space",
            [&]() -> std::string {
                shortcut(U'n');
                key(ui::Key::Home);
                type(" ");
                return showsPopup<AmountView>() ? "" : "Space on the Amount row opened no popup";
            } },
        { "Digits, the decimal separator, + - x /",
            [&]() -> std::string {
                shortcut(U'n');
                for (const char* typed : { "1", ".", "5", "+", "2", "-", "1", "x", "2", "/", "2" }) {
                    if (!type(typed))
                        return std::string("nothing took ") + typed;
                }
                key(ui::Key::Return);
                return form() && form()->amount_() > base::Decimal() ? "" : "the amount stayed 0";
            } },
        { "Delete",
            [&]() -> std::string {
                formWithAmount("42.5");
                key(ui::Key::Home);
                type(" ");
                if (!showsPopup<AmountView>())
                    return "Space on the Amount row opened no popup";
                key(ui::Key::Delete);
                // After the clear, + 7 adds to nothing: 7, where 42.50 + 7 would be 49.50.
                type("+");
                type("7");
                key(ui::Key::Return);
                return form() && form()->amount_() == base::Decimal(7)
                    ? ""
                    : "Delete did not clear the amount: " + (form() ? form()->amount_().toString() : "no form");
            } },
        { "Up / Down",
            [&]() -> std::string {
                // The form's list rings its first row; Down, Down and Up leave the ring on the second.
                shortcut(U'n');
                key(ui::Key::Down);
                key(ui::Key::Down);
                key(ui::Key::Up);
                return selectedRow() == 1 ? "" : "Up and Down did not move the selection";
            } },
        { "Page Up / Page Down",
            [&]() -> std::string {
                // A list: History with more rows than a page.
                for (int i = 0; i < 40; ++i)
                    addExpenseOfToday(i);
                root().tabBarController()->setSelectedIndex(1);
                settle();
                auto list = std::dynamic_pointer_cast<ui::TableView>(driver->findId("history.table"));
                // History reads its rows in the background.
                for (int turn = 0; turn < 2000 && list && list->contentSize().height <= 2 * list->bounds().height();
                     ++turn) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    driver->pumpUntilIdle();
                }
                if (!list || list->contentSize().height <= 2 * list->bounds().height())
                    return "History shows no list of more than two pages";
                key(ui::Key::PageDown);
                key(ui::Key::PageDown);
                const double down = list->contentOffset().y;
                key(ui::Key::PageUp);
                const double back = list->contentOffset().y;
                if (down < list->bounds().height() || back >= down || back <= 0)
                    return "Page Down and Page Up did not scroll the list by pages (" + std::to_string(down) + ", "
                        + std::to_string(back) + ")";
                root().tabBarController()->setSelectedIndex(0);
                settle();
                // A picker.
                shortcut(U'n');
                auto before = form()->visibleForm().detailText(EntryTableView::Row::Date);
                key(ui::Key::Home);
                key(ui::Key::Down);
                key(ui::Key::Down);
                type(" ");
                if (!showsPopup<VXDateSelectionView>())
                    return "the date popup did not open";
                key(ui::Key::PageDown);
                key(ui::Key::PageDown);
                key(ui::Key::PageUp);
                key(ui::Key::Return);
                auto after = form()->visibleForm().detailText(EntryTableView::Row::Date);
                return after != before ? "" : "the date stayed " + before;
            } },
        { "Home / End",
            [&]() -> std::string {
                shortcut(U'n');
                key(ui::Key::End);
                auto last = selectedRow();
                key(ui::Key::Home);
                return last > 0 && selectedRow() == 0 ? "" : "Home and End did not select the ends";
            } },
        { "Alt+Left",
            [&]() -> std::string {
                shortcut(U'n');
                key(ui::Key::Left, false, false, true);
                return form() ? "Alt+Left left the untouched form open" : "";
            } },
        { "Ctrl+N",
            [&]() -> std::string {
                shortcut(U'n');
                return form() && form()->spendingType() == "Expense" ? "" : "no new expense";
            } },
        { "Ctrl+Shift+N",
            [&]() -> std::string {
                shortcut(U'n', true);
                return form() && form()->spendingType() == "Income" ? "" : "no new income";
            } },
        { "Ctrl+F",
            [&]() -> std::string {
                // From Home: History comes forward with the keys in its search.
                shortcut(U'f');
                auto shown = root().tabBarController()->selectedIndex();
                if (shown != std::optional<std::size_t>(1))
                    return "Ctrl+F on Home did not bring History forward (the tab shown is "
                        + (shown ? std::to_string(*shown) : std::string("none")) + ")";
                auto* home = root().view()->window();
                if (!home || !dynamic_cast<ui::TextField*>(home->firstResponder()))
                    return "Ctrl+F on Home did not put the keys in History's search";
                home->firstResponder()->resignFirstResponder();
                root().tabBarController()->setSelectedIndex(1);
                settle();
                shortcut(U'f');
                auto* window = root().view()->window();
                return window && dynamic_cast<ui::TextField*>(window->firstResponder())
                    ? ""
                    : "no search field took the keys";
            } },
        { "Ctrl+Q",
            [&]() -> std::string {
                bool quit = false;
                delegate->setQuitHandler([&quit] { quit = true; });
                shortcut(U'q');
                return quit ? "" : "Ctrl+Q asked nobody to quit";
            } },
        { "F1 / Ctrl+?",
            [&]() -> std::string {
                ui::KeyEvent f1;
                f1.key = ui::Key::Character;
                f1.character = ui::kF1Character;
                host::InputRouter::deliver(f1);
                settle();
                bool byF1 = showsKeyList();
                key(ui::Key::Escape);
                if (showsKeyList())
                    return "Escape did not close the key list";
                ui::KeyEvent question;
                question.key = ui::Key::Character;
                question.character = U'/';
                question.control = true;
                question.shift = true;
                host::InputRouter::deliver(question);
                settle();
                return byF1 && showsKeyList() ? "" : "F1 and Ctrl+? did not both show the key list";
            } },
    };

    auto keys = readmeKeys();
    ASSERT_GE(keys.size(), checks.size()) << "the README's Keys table was not found whole";
    for (const auto& listed : keys) {
        SCOPED_TRACE(listed);
        auto check = checks.find(listed);
        ASSERT_NE(check, checks.end()) << "the README lists a key this test has no check for";
        auto failure = check->second();
        EXPECT_EQ(failure, "");
        // The next key starts on Home again, nothing presented.
        shutDown();
        launch("iPhone 6");
        waitForBackgroundWork();
    }
}

// The key list was taller than the phone's window: its title lay above the top edge and its Ok
// below the bottom. Now the whole card is in the window and the list scrolls between them, by
// the keys as well.
TEST_F(KeyTableTest, TheKeyListFitsThePhoneAndScrollsBetweenItsTitleAndOk)
{
    ui::KeyEvent f1;
    f1.key = ui::Key::Character;
    f1.character = ui::kF1Character;
    host::InputRouter::deliver(f1);
    settle();
    ASSERT_TRUE(showsKeyList());
    auto* window = ui::Screen::main().keyWindow();
    ASSERT_TRUE(window);
    const auto inWindow
        = [window](const ui::View& view) { return const_cast<ui::View&>(view).convertRect(view.bounds(), window); };
    const auto bounds = window->bounds();
    for (const char* part : { "Keys", "Ok" }) {
        auto view = driver->find(part);
        ASSERT_TRUE(view) << part;
        const auto frame = inWindow(*view);
        EXPECT_TRUE(frame.minY() >= bounds.minY() && frame.maxY() <= bounds.maxY())
            << part << " lies from y " << frame.minY() << " to " << frame.maxY() << ", the window from "
            << bounds.minY() << " to " << bounds.maxY();
    }

    // The list is a stop before Ok; the arrows and End scroll it while Ok has the focus.
    auto chain = window->keyboardFocus().chain();
    ASSERT_EQ(chain.size(), 2u) << "the list and Ok";
    auto* list = dynamic_cast<ui::ScrollView*>(chain.front());
    ASSERT_TRUE(list) << "the list does not scroll";
    EXPECT_TRUE(list->accessibilityLabel().starts_with("Tab / Shift+Tab")) << list->accessibilityLabel();
    ASSERT_GT(list->contentSize().height, list->bounds().height());
    const auto listFrame = inWindow(*list);
    EXPECT_GE(listFrame.minY(), inWindow(*driver->find("Keys")).maxY());
    EXPECT_LE(listFrame.maxY(), inWindow(*driver->find("Ok")).minY());
    key(ui::Key::Down);
    EXPECT_GT(list->contentOffset().y, 0) << "Down did not scroll the list";
    key(ui::Key::End);
    EXPECT_EQ(list->contentOffset().y, list->maximumContentOffset().y) << "End did not scroll to the last line";
    key(ui::Key::Home);
    EXPECT_EQ(list->contentOffset().y, 0) << "Home did not scroll back to the first line";
    key(ui::Key::Return);
    EXPECT_FALSE(showsKeyList()) << "Enter did not press Ok";
}

// The key list F1 shows and the README's table were written apart and drifted: both now come from
// KeyboardShortcuts::keyList(), row for row and word for word.
TEST(KeyList, TheReadmeTableIsTheKeyList)
{
    std::vector<std::string> listed;
    for (const auto& entry : KeyboardShortcuts::keyList())
        listed.push_back(entry.keys + ": " + entry.action);
    EXPECT_EQ(readmeRows(), listed);
}

// Screens that show what the store holds follow it: a change of the store made while a screen is
// shown redraws it, and one made while it is out of view shows when it comes back, for every kind
// of change (a save, a deletion, a recurring catch-up, a restore). What a screen shows is read
// from its labels and compared with a fresh copy of the screen opened after the change: reopening
// always showed the right figures.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/host/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include "accounts/AmountFormatter.h"
#include "backup/RestoreBackedUpData.h"
#include "backup/screens/RestoreBackupProcess.h"
#include "history/HistoryController.h"
#include "history/RecentTransactionControl.h"
#include "history/screens/HistoryViewController.h"
#include "history/screens/RecentViewController.h"
#include "interface/AppFrame.h"
#include "recurring/RecurringPassGate.h"
#include "recurring/RecurringTemplateEdit.h"
#include "recurring/RecurringTransactionsControl.h"
#include "recurring/RecurringTransferEdit.h"
#include "recurring/screens/RecurringAccTransferViewCtrl.h"
#include "recurring/screens/RecurringTransViewCtrl.h"
#include "reports/screens/TopReportDetailedViewCtrl.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/VlxPasscodeConfigViewCtrl.h"
#include "settings/screens/tests/PasscodeTestSupport.h"
#include "shell/RightViewController.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"
#include "store/StoreContext.h"
#include "store/detail/Fetch.h"

namespace {

// The texts of the shown labels in `view`'s tree, in tree order, one per line.
void collectTexts(const ui::View& view, std::string& texts)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty())
        texts += label->text() + "\n";
    for (const auto& subview : view.subviews())
        collectTexts(*subview, texts);
}

std::string shownTexts(ui::ViewController& screen)
{
    std::string texts;
    if (auto* view = screen.viewIfLoaded())
        collectTexts(*view, texts);
    return texts;
}

// One screen of the table: how it is opened, the change made while it is shown and the one made
// while it is covered, and what it must show of the store after each.
struct ScreenCase {
    const char* name;
    std::function<ui::ViewController*()> open;
    std::function<void()> changeWhileShown;
    std::function<void()> changeWhileCovered;
    std::function<std::vector<std::string>()> figures;
};

// The figures among the texts that the screen does not show, one per line; empty when it shows
// them all.
std::string missing(const std::string& shown, const std::vector<std::string>& figures)
{
    std::string absent;
    for (const auto& figure : figures) {
        if (shown.find(figure) == std::string::npos)
            absent += figure + "\n";
    }
    return absent;
}

class ScreensFollowTheStoreTest : public ShellPasscodeLaunchTest {
protected:
    void SetUp() override
    {
        ShellPasscodeLaunchTest::SetUp();
        launch(device());
        waitForBackgroundWork();
        home = AccountManager().getDefaultAccount();
        ASSERT_TRUE(home);
    }

    virtual const char* device() const { return "iPhone 6"; }

    ui::TabBarController& tabs() { return *root().tabBarController(); }
    // Selects the tab and answers its controller: History itself, a navigation controller for the
    // others.
    ui::ViewController& tab(std::size_t index)
    {
        tabs().setSelectedIndex(index);
        settle();
        return *tabs().selectedViewController();
    }
    ui::NavigationController& tabNavigation(std::size_t index)
    {
        return dynamic_cast<ui::NavigationController&>(tab(index));
    }

    // Runs what the change left for the main queue, lets animations (counting labels) end and
    // waits for the work that went to a background thread (History's fetch, the data sync, a
    // restore) to come back.
    void settle()
    {
        driver->pumpUntilIdle();
        driver->advance(2);
        auto* history = root().tabBarController()
            ? dynamic_cast<HistoryViewController*>(tabs().viewControllers()[1].get())
            : root().splitViewCtrl()->historyViewCtrl().get();
        auto busy = [&] {
            return (history && history->isLoading()) || root().isDataSyncRunning()
                || RestoreBackupProcess::instance().isRestoring();
        };
        for (int turn = 0; turn < 5000 && busy(); ++turn) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            driver->pumpUntilIdle();
        }
        EXPECT_FALSE(busy());
        driver->pumpUntilIdle();
    }

    // Takes away what the root presents, leaving the tabs.
    void closePresented()
    {
        if (root().presentedViewController())
            root().dismissViewController(false);
        settle();
    }

    // Pushes `screen` on `navigation` and waits for it to show.
    std::shared_ptr<ui::ViewController> push(
        ui::NavigationController& navigation, std::shared_ptr<ui::ViewController> screen)
    {
        navigation.pushViewController(screen, false);
        settle();
        return screen;
    }

    // ---- The changes of the store, each made as the app makes it ----

    // A category of the store's list (the reports show only those) that no row has yet.
    std::string nextCategory()
    {
        return nextOf(ExpenseCategoryControl().getExpenseCategoryFromContext(StoreContext::get()));
    }
    std::string nextIncomeCategory()
    {
        return nextOf(IncomeCategoryControl().getIncomeCategoryFromContext(StoreContext::get()));
    }
    std::string nextOf(const std::vector<std::shared_ptr<data::Object>>& categories)
    {
        ++serial_;
        for (const auto& category : categories) {
            auto name = category->text("name");
            if (used_.insert(name).second)
                return name;
        }
        ADD_FAILURE() << "no category left";
        return "";
    }

    // Today, a second later for each row made, so that the newest row is the last one made.
    base::Date nextMoment() { return base::Date(base::Clock::now().timeIntervalSince1970() - 3600 + ++moments_); }

    // The amount as the default account's formatter writes it.
    std::string money(const char* amount) const
    {
        return AmountFormatter::amountText(
            AmountFormatter().getNumberFormatter(home).get(), base::Decimal::fromString(amount).value());
    }
    std::string balanceText() const
    {
        return AmountFormatter::amountText(AmountFormatter().getNumberFormatter(home).get(),
            home->decimal("totalIncome") - home->decimal("totalExpense"));
    }
    std::string expenseText() const
    {
        return AmountFormatter::amountText(
            AmountFormatter().getNumberFormatter(home).get(), home->decimal("totalExpense"));
    }

    // A transaction refers to its category by name and is refused when the store has none of that
    // name: the fixture's own names are made first, and nextCategory() never hands them out again.
    template <class Control> void ensureCategory(const Control& control, const std::string& name)
    {
        used_.insert(name);
        if (control.get(name))
            return;
        SubCategoryData category;
        category.name_ = name;
        ASSERT_TRUE(control.add(category, "").isOk()) << name;
    }

    // A new expense of today through the entry screens' write facade.
    void saveExpense(const std::string& category, const char* amount)
    {
        ExpenseData record;
        record.accounts_ = home;
        record.amount_ = base::Decimal::fromString(amount);
        record.category_ = category;
        ensureCategory(ExpenseCategoryControl(), category);
        record.date_ = nextMoment();
        record.lastRecurringDate_ = record.date_;
        ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record).isOk()) << category;
        lastCategory_ = category;
    }

    void saveIncome(const std::string& category, const char* amount)
    {
        IncomeData record;
        record.accounts_ = home;
        record.amount_ = base::Decimal::fromString(amount);
        record.category_ = category;
        ensureCategory(IncomeCategoryControl(), category);
        record.date_ = nextMoment();
        record.lastRecurringDate_ = record.date_;
        ASSERT_TRUE(IncomeExpDBInterface().saveIncome(record).isOk()) << category;
        lastIncomeCategory_ = category;
    }

    // A monthly expense from today: its template, and its first row.
    std::shared_ptr<RecurringTransactions> saveRepeatingExpense(const std::string& category, const char* amount)
    {
        ExpenseData record;
        record.accounts_ = home;
        record.amount_ = base::Decimal::fromString(amount);
        record.category_ = category;
        ensureCategory(ExpenseCategoryControl(), category);
        record.date_ = nextMoment();
        record.lastRecurringDate_ = record.date_;
        record.recurringType_ = RepeatType::Monthly;
        record.isRecurring_ = true;
        EXPECT_TRUE(IncomeExpDBInterface().saveExpense(record).isOk()) << category;
        auto templates = store::detail::fetchObjects(
            StoreContext::get(), "RecurringTransactions", data::Predicate::format("category = %@", { category }));
        EXPECT_EQ(templates.size(), 1u);
        return templates.empty() ? nullptr : templates.front();
    }

    // A monthly transfer from the default account to `to`, from today.
    std::shared_ptr<RecurringAccountTransfer> bookRepeatingTransfer(
        const std::shared_ptr<AccountRecord>& to, const char* amount)
    {
        EXPECT_TRUE(IncomeExpDBInterface()
                        .bookAccountTransfer(home, to, base::Decimal::fromString(amount).value(), "Account Transfer",
                            nextMoment(), RepeatType::Monthly, std::nullopt, "None", "")
                        .isOk());
        auto templates = store::detail::fetchObjects(StoreContext::get(), "RecurringAccountTransfer", std::nullopt);
        EXPECT_EQ(templates.size(), 1u);
        return templates.empty() ? nullptr : templates.front();
    }

    // Deletes the newest expense of the default account up to now as History does.
    void deleteNewestExpense()
    {
        data::FetchRequest request("Expense");
        request.setPredicate(data::Predicate::format("account = %@ and date <= %@", { home, base::Clock::now() }));
        request.setSortDescriptors({ { "date", false } });
        request.setFetchLimit(1);
        base::Status error;
        auto rows = StoreContext::get()->executeFetchEx(request, error);
        ASSERT_EQ(rows.size(), 1u) << error.message();
        std::atomic<bool> done = false; // set on the background queue that deletes
        HistoryController().deleteExpense(rows.front(), [&](const base::Status& status) {
            EXPECT_TRUE(status.isOk()) << status.message();
            done = true;
        });
        for (int turn = 0; turn < 1000 && !done; ++turn) {
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done);
    }

    // A daily expense that started three days ago, stored as its template alone, booked by the
    // recurring catch-up.
    void catchUp(const std::string& category)
    {
        ExpenseData record;
        record.accounts_ = home;
        record.amount_ = base::Decimal::fromString("3.25");
        record.category_ = category;
        ensureCategory(ExpenseCategoryControl(), category);
        record.date_ = base::Date(nextMoment().timeIntervalSince1970() - 3 * 86400);
        record.lastRecurringDate_ = record.date_;
        record.recurringType_ = RepeatType::Daily;
        record.isRecurring_ = true;
        auto context = StoreContext::get();
        context->performAndWait([&] {
            ASSERT_TRUE(IncomeExpDBInterface().addExpenseRecurring(record));
            ASSERT_TRUE(context->save().isOk());
        });
        auto result = RecurringTransactionsControl().updateRecurringTransForAccount(home);
        for (int turn = 0; turn < 1000 && result == RecurringPassResult::AlreadyRunning; ++turn) {
            settle(); // the data sync of the 2-second timer holds the gate
            result = RecurringTransactionsControl().updateRecurringTransForAccount(home);
        }
        ASSERT_EQ(result, RecurringPassResult::Done);
        lastCategory_ = category;
    }

    // A backup made now, for a restore later.
    std::filesystem::path makeBackup(const std::string& name)
    {
        base::Status error;
        auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
        auto path = base::Paths::home() / name;
        if (!bytes) {
            ADD_FAILURE() << "the backup " << name << " could not be made: " << error.message();
            return path;
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        return path;
    }

    // Restores `backup` as an opened backup file is restored once the user said Yes.
    void restore(const std::filesystem::path& backup)
    {
        ASSERT_TRUE(RestoreBackupProcess::instance().restoreFromFile(backup));
        waitForRestore();
        ASSERT_TRUE(driver->tap("Ok").isOk()) << "the restore's alert";
        settle();
        lastCategory_ = "In the backup";
    }

    // ---- Covering a screen as the add screen does ----

    // Presents an empty screen over the whole window, over whatever is presented already.
    void cover()
    {
        cover_ = std::make_shared<ui::ViewController>();
        cover_->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
        ui::ViewController* top = &root();
        while (top->presentedViewController())
            top = top->presentedViewController();
        top->presentViewController(cover_, false);
        settle();
        ASSERT_TRUE(cover_->isVisible());
    }

    void uncover()
    {
        cover_->dismissViewController(false);
        cover_.reset();
        settle();
    }

    // Opens the case's screen and checks that it shows what the store holds after a change made
    // while it is shown, and after one made while it is covered.
    void checkFollows(const ScreenCase& c)
    {
        SCOPED_TRACE(c.name);
        closePresented();
        auto* screen = c.open();
        ASSERT_TRUE(screen);
        auto keep = screen->sharedController();
        const auto before = shownTexts(*screen);

        c.changeWhileShown();
        settle();
        EXPECT_NE(missing(before, c.figures()), "") << "the change would not show:\n" << before;
        EXPECT_EQ(missing(shownTexts(*screen), c.figures()), "") << "changed while shown, it shows:\n"
                                                                 << shownTexts(*screen);

        const auto shown = shownTexts(*screen);
        cover();
        c.changeWhileCovered();
        settle();
        uncover();
        EXPECT_NE(missing(shown, c.figures()), "") << "the change would not show:\n" << shown;
        EXPECT_EQ(missing(shownTexts(*screen), c.figures()), "") << "changed while covered, it shows:\n"
                                                                 << shownTexts(*screen);
        std::string picture = std::string("follow-store-") + c.name + ".png";
        std::replace(picture.begin(), picture.end(), ' ', '-');
        EXPECT_TRUE(driver->snapshot(picture).isOk());
    }

    std::shared_ptr<AccountRecord> home;
    std::shared_ptr<ui::ViewController> cover_;
    int serial_ = 0;
    int moments_ = 0;
    std::set<std::string> used_;
    std::string lastCategory_; // of the newest expense
    std::string lastIncomeCategory_; // of the newest income
};

// The same app on the tablet, where a sheet leaves the screen under it in view.
class TabletScreensFollowTheStoreTest : public ScreensFollowTheStoreTest {
protected:
    const char* device() const override { return "iPad"; }

    // Shows `screen` in the right pane, in a navigation controller of its own, as the side menu does.
    ui::ViewController* showInPane(const std::shared_ptr<ui::ViewController>& screen)
    {
        root().splitViewCtrl()->rightView()->showScreen(ui::NavigationController::withRootViewController(screen));
        settle();
        return screen.get();
    }
};

} // namespace

TEST_F(ScreensFollowTheStoreTest, EachScreenShowsWhatTheStoreHoldsNow)
{
    // A second account for the transfers, rows to delete, a backup that holds one more row than
    // the store will, and repeating templates to edit.
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
    ASSERT_TRUE(bank);
    saveExpense("Before A", "11.50");
    saveExpense("In the backup", "13.75");
    auto backup = makeBackup("rows.tbk");
    deleteNewestExpense();
    auto monthly = saveRepeatingExpense("Rent", "800");
    auto transfer = bookRepeatingTransfer(bank, "250");
    settle();

    auto& homeTab = tabNavigation(0);
    auto& settingsTab = tabNavigation(4);
    auto report = [&](const char* row) -> ui::ViewController* {
        auto& reports = tabNavigation(3);
        reports.popToRootViewController(false);
        settle();
        EXPECT_TRUE(driver->tapId(row).isOk()) << row;
        settle();
        return reports.topViewController();
    };
    auto onSettings = [&](std::shared_ptr<ui::ViewController> screen) -> ui::ViewController* {
        tabNavigation(4);
        settingsTab.popToRootViewController(false);
        return push(settingsTab, std::move(screen)).get();
    };
    // Each save of another amount, so that no two changes leave the same balance.
    auto save = [&] {
        auto category = nextCategory();
        saveExpense(category, (std::to_string(serial_) + ".40").c_str());
    };
    auto catchUpNow = [&] { catchUp(nextCategory()); };
    auto account = [&] { return std::vector<std::string> { balanceText(), expenseText() }; };
    auto newest = [&] { return std::vector<std::string> { lastCategory_ }; };
    auto newestIncome = [&] { return std::vector<std::string> { lastIncomeCategory_ }; };
    std::string amount = "800";
    auto templateAmount = [&](const char* value) {
        amount = value;
        ASSERT_TRUE(RecurringTemplateEdit()
                        .updateValues(monthly, { base::Decimal::fromString(value), std::nullopt, std::nullopt })
                        .isOk());
    };
    auto transferAmount = [&](const char* value) {
        amount = value;
        ASSERT_TRUE(RecurringTransferEdit()
                        .update(transfer,
                            [&](RecurringAccountTransfer& row) {
                                row.setValue("amount", base::Decimal::fromString(value).value());
                            })
                        .isOk());
    };
    auto amountShown = [&] { return std::vector<std::string> { money(amount.c_str()) }; };
    // An expense of the category the drill-down list shows.
    const auto drilled = nextCategory();
    auto drill = [&](const char* value) {
        amount = value;
        saveExpense(drilled, value);
    };
    auto lock = [&](bool on) {
        if (on) {
            ASSERT_TRUE(PasscodeStore::setPasscode("2468"));
        }
        ASSERT_TRUE(PasscodeStore::setEnabled(on));
    };

    const ScreenCase cases[] = {
        { "Home",
            [&] {
                tab(0);
                homeTab.popToRootViewController(false);
                settle();
                return homeTab.topViewController();
            },
            catchUpNow, save, [&] { return std::vector<std::string> { balanceText() }; } },
        { "Accounts",
            [&] {
                tab(0);
                homeTab.popToRootViewController(false);
                settle();
                EXPECT_TRUE(driver->tapId("dashboard.accounts").isOk());
                settle();
                return homeTab.topViewController();
            },
            [&] { deleteNewestExpense(); }, save, account },
        { "History", [&] { return &tab(1); }, [&] { restore(backup); }, [&] { deleteNewestExpense(); },
            [&] {
                auto figures = account();
                figures.push_back(lastCategory_);
                return figures;
            } },
        { "Recent",
            [&] {
                tab(0);
                homeTab.popToRootViewController(false);
                settle();
                EXPECT_TRUE(driver->tapId("dashboard.recent").isOk());
                settle();
                auto* presented = dynamic_cast<ui::NavigationController*>(root().presentedViewController());
                return presented ? presented->topViewController() : nullptr;
            },
            save, catchUpNow, newest },
        { "Category report", [&] { return report("reports.row.0"); }, save, catchUpNow, newest },
        { "Top Income", [&] { return report("reports.row.1"); }, [&] { saveIncome(nextIncomeCategory(), "40"); },
            [&] { saveIncome(nextIncomeCategory(), "41"); }, newestIncome },
        { "Top Expense", [&] { return report("reports.row.2"); }, catchUpNow, save, newest },
        { "Timeline", [&] { return report("reports.row.3"); }, save, [&] { deleteNewestExpense(); },
            [&] { return std::vector<std::string> { balanceText() }; } },
        { "Report drill-down list",
            [&] {
                report("reports.row.2");
                auto list = std::make_shared<TopReportDetailedViewCtrl>();
                list->setCategory_(drilled);
                list->setRootViewCtrl_(std::weak_ptr<AppFrame>(delegate->rootViewCtrl()));
                list->setDayWeekMonthYearFlag_(2); // this month, as a tap on the month's row opens it
                list->setSelectedDate_(base::Clock::now());
                return push(tabNavigation(3), list).get();
            },
            [&] { drill("21.10"); }, [&] { drill("22.20"); }, amountShown },
        { "Recurring Income & Expense",
            [&] {
                auto list = std::make_shared<RecurringTransViewCtrl>();
                list->setRootViewCtrl_(std::weak_ptr<AppFrame>(delegate->rootViewCtrl()));
                return onSettings(list);
            },
            [&] { templateAmount("812.50"); }, [&] { templateAmount("825"); }, amountShown },
        { "Recurring Account Transfer",
            [&] {
                auto list = std::make_shared<RecurringAccTransferViewCtrl>();
                list->setRootViewCtrl_(std::weak_ptr<AppFrame>(delegate->rootViewCtrl()));
                return onSettings(list);
            },
            [&] { transferAmount("260"); }, [&] { transferAmount("275"); }, amountShown },
        { "Passcode Lock", [&] { return onSettings(std::make_shared<VlxPasscodeConfigViewCtrl>()); },
            [&] { lock(true); }, [&] { lock(false); },
            [&] {
                return std::vector<std::string> { PasscodeStore::isEnabled() ? "Turn Passcode Off"
                                                                             : "Turn Passcode On" };
            } },
    };
    for (const auto& c : cases)
        checkFollows(c);
}

// The tablet's list of recent transactions (the side menu's "Recent") follows the store as the
// phone's screens do.
TEST_F(TabletScreensFollowTheStoreTest, TheRecentListShowsWhatTheStoreHoldsNow)
{
    auto newest = [&] { return std::vector<std::string> { lastCategory_ }; };
    auto save = [&] { saveExpense(nextCategory(), (std::to_string(serial_) + ".40").c_str()); };
    checkFollows({ "Recent on the tablet",
        [&] {
            auto recent = std::make_shared<RecentViewController>();
            recent->setRootViewCtrl_(delegate->rootViewCtrl());
            return showInPane(recent);
        },
        save, save, newest });
}

// The Recent queue follows every write of the store, whoever makes it and on whichever thread,
// with no Recent screen open: each write used to need a refresh by hand, and the writes that had
// none (a restore, a catch-up) left the queue behind. What it holds is compared with the store's
// own newest rows, read afresh after each write.
TEST_F(ScreensFollowTheStoreTest, TheRecentQueueFollowsWritesMadeAnywhere)
{
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
    ASSERT_TRUE(bank);
    saveExpense("Before A", "11.50");
    saveExpense("In the backup", "13.75");
    auto backup = makeBackup("rows.tbk");
    deleteNewestExpense();
    settle();

    // The default account's ten newest rows up to now, newest first, as the store holds them.
    auto newestInTheStore = [&] {
        std::vector<std::pair<base::Date, std::string>> rows;
        for (const char* entity : { "Income", "Expense" }) {
            data::FetchRequest request(entity);
            request.setPredicate(data::Predicate::format("account = %@ and date <= %@", { home, base::Clock::now() }));
            base::Status error;
            for (const auto& row : StoreContext::get()->executeFetchEx(request, error))
                rows.emplace_back(row->date("date"), row->text("category") + " " + row->decimal("amount").toString());
            EXPECT_TRUE(error.isOk()) << error.message();
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string text;
        for (std::size_t i = 0; i < rows.size() && i < RecentTransactionControl::kRecentLimit; ++i)
            text += rows[i].second + "; ";
        return text;
    };
    auto inTheQueue = [&] {
        std::string text;
        for (const auto& row : RecentTransactionControl().recentQueueForAccount(home)->getAll())
            text += row->text("category") + " " + row->decimal("amount").toString() + "; ";
        return text;
    };
    ASSERT_EQ(inTheQueue(), newestInTheStore());

    struct Write {
        const char* what;
        std::function<void()> write;
    };
    const Write writes[] = {
        { "an expense through the entry screens' write facade", [&] { saveExpense(nextCategory(), "21.10"); } },
        { "a deletion from History, saved off the main thread", [&] { deleteNewestExpense(); } },
        { "a transfer to another account", [&] { bookRepeatingTransfer(bank, "45"); } },
        { "a recurring catch-up", [&] { catchUp(nextCategory()); } },
        { "a restore of a backup", [&] { restore(backup); } },
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        const auto before = newestInTheStore();
        w.write();
        settle();
        ASSERT_NE(newestInTheStore(), before) << "the write would not show";
        EXPECT_EQ(inTheQueue(), newestInTheStore());
    }
}

// On the tablet a sheet leaves the screen under it in view: the template list showed the old
// amount after its editor's sheet was closed by a click beside it, and the Passcode Lock screen
// the old state after its flow's sheet stored a new one.
TEST_F(TabletScreensFollowTheStoreTest, ScreensUnderASheetShowWhatItChanged)
{
    auto monthly = saveRepeatingExpense("Rent", "800");
    auto list = std::make_shared<RecurringTransViewCtrl>();
    list->setRootViewCtrl_(std::weak_ptr<AppFrame>(delegate->rootViewCtrl()));
    showInPane(list);
    ASSERT_EQ(missing(shownTexts(*list), { money("800") }), "") << shownTexts(*list);
    auto row = list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)); // the first expense
    ASSERT_TRUE(row);
    auto status = driver->tapView(row);
    ASSERT_TRUE(status.isOk()) << status.message();
    settle();
    ASSERT_TRUE(list->presentedViewController()) << "the editor's sheet";
    ASSERT_TRUE(RecurringTemplateEdit()
                    .updateValues(monthly, { base::Decimal::fromString("812.50"), std::nullopt, std::nullopt })
                    .isOk());
    settle();
    driver->tapAt({ 10, 10 }); // beside the card
    settle();
    EXPECT_FALSE(list->presentedViewController()) << "a click beside the card closes the sheet";
    EXPECT_EQ(missing(shownTexts(*list), { money("812.50") }), "") << shownTexts(*list);

    auto lock = std::make_shared<VlxPasscodeConfigViewCtrl>();
    showInPane(lock);
    ASSERT_EQ(missing(shownTexts(*lock), { "Turn Passcode On" }), "") << shownTexts(*lock);
    auto typeInSheet = [&](const char* digits) {
        ASSERT_TRUE(driver->typeText(digits).isOk()) << digits;
        ASSERT_TRUE(waitForPasscodeChecks(*driver));
        settle();
    };
    ASSERT_TRUE(driver->tapId("PasscodeLockButton").isOk());
    settle();
    typeInSheet("1357"); // a new passcode
    typeInSheet("1357"); // again
    ASSERT_TRUE(PasscodeStore::isEnabled());
    EXPECT_FALSE(lock->presentedViewController());
    EXPECT_EQ(missing(shownTexts(*lock), { "Turn Passcode Off" }), "") << shownTexts(*lock);

    ASSERT_TRUE(driver->tapId("PasscodeLockButton").isOk());
    settle();
    typeInSheet("1357"); // the passcode
    typeInSheet("1357"); // again, to turn it off
    ASSERT_FALSE(PasscodeStore::isEnabled());
    EXPECT_EQ(missing(shownTexts(*lock), { "Turn Passcode On" }), "") << shownTexts(*lock);
}

// The keys on every kind of popup, sheet and alert the app shows, over the running app on the
// phone and the tablet: while one shows, no key reaches what lies behind it (its screen, its
// navigation, the store), Enter takes its default action, Escape cancels it, and either way it is
// gone from the window afterwards.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/data/FetchRequest.h"
#include "platform/host/InputRouter.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "accounts/screens/AccountEditView.h"
#include "accounts/screens/CurrencyListView.h"
#include "accounts/screens/ReorderingTipView.h"
#include "accounts/screens/SelectAccountView.h"
#include "accounts/screens/TransferDateView.h"
#include "backup/screens/EmailTransactionView.h"
#include "entry/screens/category/SelectAllCategoriesView.h"
#include "entry/screens/category/SelectAllCategoryDelegate.h"
#include "entry/screens/forms/EditIncomeExpenseView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "entry/screens/popups/AmountView.h"
#include "entry/screens/popups/AmountViewDelegate.h"
#include "entry/screens/popups/NotificationView.h"
#include "history/screens/HistoryFilterView.h"
#include "interface/AppThemeConfig.h"
#include "interface/MessageAlert.h"
#include "interface/ThemeSettings.h"
#include "interface/accounts/AccountSelectionView.h"
#include "interface/pickers/NotificationViewDelegate.h"
#include "recurring/screens/SelectRecurringTypeDelegate.h"
#include "recurring/screens/SelectRecurringTypeView.h"
#include "settings/screens/ThemeSelectionView.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/PurseAppModel.h"

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// What the log holds, in order.
std::string joined(const std::vector<std::string>& parts)
{
    return hosttest::joined(parts, " | ");
}

std::string nameOf(const std::shared_ptr<AccountRecord>& account)
{
    return account ? account->text("name") : "none";
}

class AccountLog : public SelectAccountViewDelegate, public AccountSelectionViewDelegate, public AmountViewDelegate {
public:
    explicit AccountLog(Log log)
        : log_(std::move(log))
    {
    }
    void didSelectAccount(const std::shared_ptr<AccountRecord>& account) override
    {
        log_->push_back("account picked " + nameOf(account));
    }
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override
    {
        log_->push_back("account chosen " + nameOf(account));
    }
    void didAmountEntered(const base::Decimal& amount) override { log_->push_back("amount " + amount.toString()); }
    void didCancelButtonTapped() override { log_->push_back("amount closed"); }

private:
    Log log_;
};

// What a popup case shows and what its Enter does.
struct Shown {
    std::weak_ptr<ui::View> popup; // the popup's view; an alert's view lies in a window of its own
    std::vector<std::shared_ptr<void>> keep; // delegates the popup holds weakly
};

class PopupKeysTest : public ShellLaunchTest {
public:
    // For the table's openers.
    RootViewCtrl& app() { return root(); }
    std::shared_ptr<RootViewCtrl> appFrame() { return delegate->rootViewCtrl(); }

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
    void type(const std::string& text)
    {
        (void)driver->typeText(text);
        settle();
    }
    // Lets a popup's opening or closing animation and any delayed close run to its end.
    void settle() { driver->advance(1); }

    ui::Window& window() { return *root().view()->window(); }

    std::size_t count(const char* entity)
    {
        data::FetchRequest request { entity };
        base::Status error;
        return StoreContext::get()->executeFetchEx(request, error).size();
    }

    // What lies behind a popup: the screen presented, the tab, and the store's rows.
    std::string behind()
    {
        auto* presented = root().presentedViewController();
        auto tab = root().tabBarController() ? root().tabBarController()->selectedIndex() : std::nullopt;
        return "presented " + std::string(presented ? presented->title() : "none") + ", tab "
            + (tab ? std::to_string(*tab) : "none") + ", expenses " + std::to_string(count("Expense")) + ", incomes "
            + std::to_string(count("Income")) + ", accounts " + std::to_string(count("Account"));
    }

    // Whether the popup is still in a window and shown.
    static bool isShown(const std::weak_ptr<ui::View>& popup)
    {
        auto view = popup.lock();
        return view && view->window() && view->isShownOnScreen();
    }

    std::shared_ptr<AccountRecord> account() { return root().defaultAccount(); }

    // Shows `popup` over the app as its opener does.
    template <typename Popup> std::shared_ptr<Popup> overApp(std::shared_ptr<Popup> popup)
    {
        window().presentOverlay(popup);
        settle();
        return popup;
    }

    ui::Rect bounds() { return window().bounds(); }
};

struct Case {
    const char* name;
    std::function<Shown(PopupKeysTest&, Log)> show;
    std::function<void(PopupKeysTest&)> beforeEnter; // what is typed first where Enter needs it
    const char* afterEnter; // the log after Enter on a fresh popup
    const char* afterEscape; // the log after Escape on a fresh popup
    bool staysUnderWhatEnterOpens = false; // Enter opens something over the popup (the mail to send)
};

// The keys of the README's table that are no Enter or Escape, as they are pressed.
enum class Press { Key, Text, Shortcut };
struct KeyPress {
    const char* name;
    Press kind;
    ui::Key key = ui::Key::Character;
    const char* text = "";
    char32_t character = 0;
    bool shift = false;
};

const std::vector<KeyPress> kKeys {
    { "Up", Press::Key, ui::Key::Up },
    { "Down", Press::Key, ui::Key::Down },
    { "Page Down", Press::Key, ui::Key::PageDown },
    { "Page Up", Press::Key, ui::Key::PageUp },
    { "End", Press::Key, ui::Key::End },
    { "Home", Press::Key, ui::Key::Home },
    { "digit", Press::Text, ui::Key::Character, "5" },
    { "separator", Press::Text, ui::Key::Character, "." },
    { "plus", Press::Text, ui::Key::Character, "+" },
    { "Backspace", Press::Key, ui::Key::Backspace },
    { "Delete", Press::Key, ui::Key::Delete },
    { "Ctrl+N", Press::Shortcut, ui::Key::Character, "", U'n' },
    { "Ctrl+Shift+N", Press::Shortcut, ui::Key::Character, "", U'n', true },
    { "Ctrl+F", Press::Shortcut, ui::Key::Character, "", U'f' },
    { "Tab", Press::Key, ui::Key::Tab },
    { "Shift+Tab", Press::Key, ui::Key::Tab, "", 0, true },
};

const std::vector<Case> kCases {
    { "amount popup",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<AccountLog>(log);
            auto popup
                = test.overApp(AmountView::create(test.bounds(), base::Decimal(42), *test.app().amountFormatter()));
            popup->setAmountDelegate_(relay);
            return Shown { popup, { relay } };
        },
        {},
        // Nothing typed: the bottom bar shows Close, which Enter presses.
        "amount closed", "amount closed" },
    { "account picker",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<AccountLog>(log);
            auto popup = test.overApp(SelectAccountView::make(test.bounds(), { 20, 200, 300, 44 }, test.account()));
            popup->setDelegate_(relay);
            return Shown { popup, { relay } };
        },
        {},
        // Enter takes the row the popup opened on: the ticked account.
        "account picked Home", "" },
    { "account switcher",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<AccountLog>(log);
            auto popup = test.overApp(AccountSelectionView::make(test.bounds(), test.appFrame(), test.account()));
            popup->setSelectionDelegate_(relay);
            return Shown { popup, { relay } };
        },
        {}, "account chosen Home", "" },
    { "transfer date",
        [](PopupKeysTest& test, Log log) {
            auto popup = test.overApp(TransferDateView::make(test.bounds(), base::Clock::now(), false,
                [log](std::optional<base::Date> date) { log->push_back(date ? "date" : "no date"); }));
            return Shown { popup, {} };
        },
        {}, "date", "" },
    { "reorder tip",
        [](PopupKeysTest& test, Log) {
            return Shown { test.overApp(ReorderingTipView::make(test.bounds())), {} };
        },
        {}, "", "" },
    { "history filter",
        [](PopupKeysTest& test, Log) {
            return Shown { test.overApp(HistoryFilterView::create(test.bounds(), 0)), {} };
        },
        {}, "", "" },
    { "email transactions",
        [](PopupKeysTest& test, Log) {
            return Shown {
                test.overApp(EmailTransactionView::create(test.bounds(), { 0, 200, 375, 44 }, test.appFrame())), {}
            };
        },
        // Enter is Send: the mail to send comes up over the popup.
        {}, "", "", true },
    { "select theme",
        [](PopupKeysTest& test, Log) {
            auto popup = std::make_shared<ThemeSelectionView>(test.bounds());
            popup->attach();
            return Shown { test.overApp(popup), {} };
        },
        {}, "", "" },
    { "new account",
        [](PopupKeysTest& test, Log) {
            return Shown { test.overApp(AccountEditView::make(test.bounds(), nullptr, test.appFrame())), {} };
        },
        // A name first: Enter in the name field goes on to the opening balance, the next saves.
        [](PopupKeysTest& test) {
            // A name of its own on each device: the store outlives a start.
            static int made = 0;
            test.type("Wallet " + std::to_string(++made));
            test.key(ui::Key::Return);
        },
        "", "" },
    { "message",
        [](PopupKeysTest& test, Log log) {
            auto alert
                = MessageAlert::show("Note", "Please enter an amount greater than 0.", [log] { log->push_back("ok"); });
            test.settle();
            return Shown { alert->viewIfLoaded() ? alert->viewIfLoaded()->sharedView() : nullptr, { alert } };
        },
        {}, "ok", "ok" },
    { "discard question",
        [](PopupKeysTest& test, Log log) {
            auto alert = ui::AlertController::alertControllerWithTitle(
                "Discard this transaction?", "", ui::AlertControllerStyle::Alert);
            alert->addAction(ui::AlertAction::actionWithTitle(
                "Discard", ui::AlertActionStyle::Destructive, [log](auto&) { log->push_back("discarded"); }));
            alert->addAction(ui::AlertAction::actionWithTitle(
                "Keep Editing", ui::AlertActionStyle::Cancel, [log](auto&) { log->push_back("kept"); }));
            alert->show();
            test.settle();
            return Shown { alert->viewIfLoaded() ? alert->viewIfLoaded()->sharedView() : nullptr, { alert } };
        },
        {},
        // The button drawn bold is the one Enter presses.
        "kept", "kept" },
};

} // namespace

TEST_F(PopupKeysTest, NoKeyReachesWhatLiesBehindAPopupAndEnterAndEscapeCloseIt)
{
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(device) + ", " + c.name);
            shutDown();
            launch(device);
            waitForBackgroundWork();
            auto log = std::make_shared<std::vector<std::string>>();

            // Every key but Enter and Escape: the popup keeps it, nothing behind moves.
            auto before = behind();
            auto shown = c.show(*this, log);
            ASSERT_TRUE(isShown(shown.popup));
            for (const auto& press : kKeys) {
                switch (press.kind) {
                case Press::Key:
                    key(press.key, press.shift);
                    break;
                case Press::Text:
                    type(press.text);
                    break;
                case Press::Shortcut:
                    shortcut(press.character, press.shift);
                    break;
                }
                EXPECT_EQ(behind(), before) << "after " << press.name;
                // Tab may leave the focus on a button, which Space would press: no Space here.
                EXPECT_TRUE(isShown(shown.popup)) << "gone after " << press.name;
            }
            key(ui::Key::Escape);
            EXPECT_FALSE(isShown(shown.popup)) << "Escape after the keys";

            // Enter on a fresh popup: its default action, and it is gone.
            log->clear();
            shown = c.show(*this, log);
            ASSERT_TRUE(isShown(shown.popup));
            if (c.beforeEnter)
                c.beforeEnter(*this);
            key(ui::Key::Return);
            waitForBackgroundWork();
            settle();
            if (c.staysUnderWhatEnterOpens) {
                // What Enter opens may come after work away from the main thread (the export
                // before a mail): it is waited for, not raced.
                auto isCovered = [&] {
                    auto* key = ui::Screen::main().keyWindow();
                    return key != &window() || &window().keyboardFocus().scope() != shown.popup.lock().get();
                };
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (!isCovered() && std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    settle();
                }
                EXPECT_TRUE(isCovered()) << "Enter opened nothing over the popup";
            } else {
                EXPECT_FALSE(isShown(shown.popup)) << "Enter";
            }
            EXPECT_EQ(joined(*log), c.afterEnter) << "Enter";

            // Escape on a fresh start, with nothing left of what Enter did.
            shutDown();
            launch(device);
            waitForBackgroundWork();

            // Escape on a fresh popup: cancelled, gone, nothing behind changed.
            log->clear();
            before = behind();
            shown = c.show(*this, log);
            key(ui::Key::Escape);
            EXPECT_FALSE(isShown(shown.popup)) << "Escape";
            EXPECT_EQ(joined(*log), c.afterEscape) << "Escape";
            EXPECT_EQ(behind(), before) << "Escape";
        }
    }
}

namespace {

class ChoiceLog : public SelectRecurringTypeDelegate,
                  public NotificationViewDelegate,
                  public SelectAllCategoryDelegate {
public:
    explicit ChoiceLog(Log log)
        : log_(std::move(log))
    {
    }
    void didSelectCategory(const std::string& category, std::int64_t) override
    {
        log_->push_back("category " + category);
    }
    void didSelectRecurringType(const std::string& type) override { log_->push_back("repeat " + type); }
    void didSelectNotification(const std::string& text) override { log_->push_back("reminder " + text); }

private:
    Log log_;
};

// A picker popup: what it shows its choice on, and how the choice reads.
struct PickerCase {
    const char* name;
    std::function<Shown(PopupKeysTest&, Log)> show;
    std::function<std::string(PopupKeysTest&, Log)> choice; // what was chosen, as it stands
    const char* opensOn; // the focused list or wheel and the row it stands on, when it opens
    const char* afterDownEnter; // the choice after Down and one Enter
};

std::string themeName(PopupKeysTest&, Log)
{
    return ThemeSettings::getThemeName();
}

const std::vector<PickerCase> kPickers {
    { "account picker",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<AccountLog>(log);
            auto popup = test.overApp(SelectAccountView::make(test.bounds(), { 20, 200, 300, 44 }, test.account()));
            popup->setDelegate_(relay);
            return Shown { popup, { relay } };
        },
        [](PopupKeysTest&, Log log) { return joined(*log); }, "SelectAccountView.table row 0",
        "account picked Savings" },
    { "account switcher",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<AccountLog>(log);
            auto popup = test.overApp(AccountSelectionView::make(test.bounds(), test.appFrame(), test.account()));
            popup->setSelectionDelegate_(relay);
            return Shown { popup, { relay } };
        },
        [](PopupKeysTest&, Log log) { return joined(*log); }, "AccountSelectionView.table row 0",
        "account chosen Savings" },
    { "categories",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<ChoiceLog>(log);
            auto popup = test.overApp(SelectAllCategoriesView::create(test.bounds(), "Apparel", true));
            popup->setDelegate_(std::static_pointer_cast<SelectAllCategoryDelegate>(relay));
            return Shown { popup, { relay } };
        },
        [](PopupKeysTest&, Log log) { return joined(*log); }, "grid item 0.1", "category Biscuits" },
    { "currencies",
        [](PopupKeysTest& test, Log) {
            return Shown { test.overApp(CurrencyListView::make(test.bounds(), test.account(), test.appFrame())), {} };
        },
        [](PopupKeysTest& test, Log) { return test.account()->text("currencyCode"); }, "CurrencyListView.table row 0",
        "ZAR" },
    { "themes",
        [](PopupKeysTest& test, Log) {
            auto popup = std::make_shared<ThemeSelectionView>(test.bounds());
            popup->attach();
            return Shown { test.overApp(popup), {} };
        },
        themeName, "list row 0", "Purple Light" },
    { "repeat",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<ChoiceLog>(log);
            auto popup = test.overApp(
                SelectRecurringTypeView::create(test.bounds(), { 20, 200, 300, 44 }, "Monthly", base::Clock::now()));
            popup->setDelegate_(std::static_pointer_cast<SelectRecurringTypeDelegate>(relay));
            return Shown { popup, { relay } };
        },
        [](PopupKeysTest&, Log log) { return joined(*log); }, "wheel row 5", "repeat Bi-Monthly" },
    { "reminder",
        [](PopupKeysTest& test, Log log) {
            auto relay = std::make_shared<ChoiceLog>(log);
            auto popup = test.overApp(NotificationView::create(test.bounds(), { 20, 200, 300, 44 }, "1 hour before"));
            popup->setDelegate_(std::static_pointer_cast<NotificationViewDelegate>(relay));
            return Shown { popup, { relay } };
        },
        [](PopupKeysTest&, Log log) { return joined(*log); }, "wheel row 5", "reminder 2 hours before" },
};

// The focused view of `window` as a list or wheel and the row the keys stand on there.
std::string focusedChoice(ui::Window& window)
{
    auto& focus = window.keyboardFocus();
    ui::View* focused = focus.focusedView();
    if (!focused)
        return "nothing focused";
    std::string ring = focus.isRingShown() ? "" : " (no ring)";
    if (auto* table = dynamic_cast<ui::TableView*>(focused)) {
        auto row = table->indexPathForKeyRow();
        auto name = table->accessibilityIdentifier().empty() ? std::string("list") : table->accessibilityIdentifier();
        return name + " row " + (row ? std::to_string(row->row) : "none") + ring;
    }
    if (auto* grid = dynamic_cast<ui::CollectionView*>(focused)) {
        auto items = grid->indexPathsForSelectedItems();
        return "grid item " + (items.empty() ? std::string("none") : items.front().description()) + ring;
    }
    if (auto* wheel = dynamic_cast<ui::PickerView*>(focused))
        return "wheel row " + std::to_string(wheel->selectedRowInComponent(0)) + ring;
    return "focused " + focused->accessibilityLabel() + ring;
}

} // namespace

// A picker popup used to open with no row drawn and took the row before the ticked one on Down;
// Enter in its list only ticked and a second Enter closed it; after it the focus was gone.
TEST_F(PopupKeysTest, APickerOpensOnItsChoiceTakesTheNextRowInOneEnterAndGivesTheFocusBack)
{
    const auto firstTheme = ThemeSettings::getThemeName();
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const auto& c : kPickers) {
            SCOPED_TRACE(std::string(device) + ", " + c.name);
            shutDown();
            launch(device);
            waitForBackgroundWork();
            // Three accounts, Home first by name; Home in dollars and the first theme, as a new
            // store has them (the store outlives a start).
            if (AccountManager().getAccountList().size() < 3) {
                ASSERT_TRUE(AccountManager().addAccountWithName("Savings", base::Clock::now(), "USD", 0));
                ASSERT_TRUE(AccountManager().addAccountWithName("Wallet", base::Clock::now(), "USD", 0));
            }
            account()->setValue("currencyCode", std::string("USD"));
            ASSERT_TRUE(AccountManager().saveAccount(account()).isOk());
            AppThemeConfig::instance().setTheme(firstTheme);
            auto log = std::make_shared<std::vector<std::string>>();

            // What opens the popup has the focus, as the keys left it.
            key(ui::Key::Tab);
            ui::View* opener = window().keyboardFocus().focusedView();
            ASSERT_TRUE(opener);
            auto opensFrom = focusedChoice(window());

            for (const bool escape : { true, false }) {
                SCOPED_TRACE(escape ? "Down and Escape" : "Down and Enter");
                log->clear();
                auto before = c.choice(*this, log);
                auto shown = c.show(*this, log);
                ASSERT_TRUE(isShown(shown.popup));
                // A list whose rows are read away from the main thread shows its choice once they
                // came, in the window's next frame; until then the ring may stand on the popup's
                // default button.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                auto onAChoice = [this] {
                    const auto shownChoice = focusedChoice(window());
                    return shownChoice.rfind("focused ", 0) != 0 && shownChoice != "nothing focused";
                };
                do {
                    waitForBackgroundWork();
                    settle();
                    (void)driver->render();
                } while (!onAChoice() && std::chrono::steady_clock::now() < deadline);
                EXPECT_EQ(focusedChoice(window()), c.opensOn) << "the chosen row is not the one drawn";
                key(ui::Key::Down);
                key(escape ? ui::Key::Escape : ui::Key::Return);
                waitForBackgroundWork();
                settle();
                EXPECT_FALSE(isShown(shown.popup)) << "one key did not close it";
                EXPECT_EQ(c.choice(*this, log), escape ? before : std::string(c.afterDownEnter));
                EXPECT_EQ(window().keyboardFocus().focusedView(), opener) << focusedChoice(window());
                EXPECT_EQ(focusedChoice(window()), opensFrom);
            }
        }
    }
}

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextEditor.h"

#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "entry/screens/popups/CommentsView.h"
#include "entry/screens/popups/VXDateSelectionView.h"
#include "entry/screens/tests/EntryFormFixture.h"
#include "history/FilterOptions.h"
#include "interface/AppSettingManager.h"
#include "interface/TypedTextLimit.h"
#include "store/AccountManager.h"
#include "store/ExpenseCategoryControl.h"

namespace {

using entryform::Row;

class Completion : public IncomeExpenseViewCtrlDelegate {
public:
    explicit Completion(std::function<void()> onComplete = {})
        : onComplete_(std::move(onComplete))
    {
    }
    void didCompleteIncomeExpense() override
    {
        ++calls;
        if (onComplete_)
            onComplete_();
    }
    int calls = 0;

private:
    std::function<void()> onComplete_;
};

class AddScreenTest : public entrytest::EntryFormTest {
protected:
    explicit AddScreenTest(const char* device = "iPhone 6")
        : EntryFormTest(device)
    {
    }

    // Presents a fresh add screen over a plain root, as the app's frame does.
    void open()
    {
        root = std::make_shared<ui::ViewController>();
        show(root);
        screen = std::make_shared<IncExpTransactionViewController>();
        screen->setRootViewCtrl_(frame);
        completion = std::make_shared<Completion>([this] { presentedAtCompletion = root->presentedViewController(); });
        screen->setTransactionDelegate(completion);
        root->presentViewController(screen, false);
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    bool isOpen() const { return root->presentedViewController() == screen.get(); }

    void tapRow(Row row)
    {
        auto& form = screen->visibleForm();
        auto id = row == Row::Amount ? std::string("IncExpTransactionAmountRow")
                                     : entryform::identifierOf(form.identifierPrefix(), row);
        ASSERT_TRUE(driver.tapId(id).isOk()) << id;
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    // Picks a date in the Date row's popup, as a user does.
    void pickDate(base::Date date)
    {
        tapRow(Row::Date);
        auto popup = screen->visibleForm().dateSelectionView_();
        ASSERT_TRUE(popup && popup->window());
        popup->setDate(date);
        popup->saveButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    // The ways out without saving, on either layout: Escape, and Close or Cancel (whichever the
    // screen shows). The screen asks first when something was typed, and Keep Editing keeps it all.
    // Ctrl+Enter and Ctrl+S in the note save the transaction with the note, whether the note's
    // keyboard is up or was put away by its bar's Done.
    void checkSavingFromTheNote()
    {
        struct Case {
            const char* name;
            bool control; // with Enter; else Ctrl+S
            bool keyboardPutAway;
        };
        const Case cases[] = {
            { "Ctrl+Enter while typing", true, false },
            { "Ctrl+S while typing", false, false },
            { "Ctrl+Enter after the keyboard went", true, true },
        };
        std::size_t saved = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string note = std::string("lunch: ") + c.name;
            open();
            screen->visibleForm().didAmountEntered(base::Decimal(40));
            tapRow(Row::Comments);
            std::shared_ptr<CommentsView> popup;
            for (const auto& view : window->subviews()) {
                if (auto comments = std::dynamic_pointer_cast<CommentsView>(view))
                    popup = comments;
            }
            ASSERT_TRUE(popup) << "the note popup did not open";
            ASSERT_TRUE(driver.typeText(note).isOk());
            if (c.keyboardPutAway)
                popup->doneToolbarTapped();
            if (c.control)
                driver.pressKey(ui::Key::Return, false, true);
            else
                driver.pressShortcut(U's');
            ASSERT_TRUE(driver.pumpUntilIdle());

            EXPECT_FALSE(popup->window()) << "the note popup stays";
            EXPECT_FALSE(isOpen()) << "the screen did not save";
            EXPECT_EQ(completion->calls, 1);
            auto expenses = rows("Expense");
            ASSERT_EQ(expenses.size(), ++saved);
            EXPECT_EQ(expenses.back()->decimal("amount"), base::Decimal(40));
            EXPECT_EQ(expenses.back()->text("comments"), note);
            if (isOpen())
                screen->dismissViewController(false);
        }
    }

    void checkLeavingWithoutSaving()
    {
        const char* const question = "Discard this transaction?";
        auto shown = [this](const char* id) {
            auto control = driver.findId(id);
            return control && !control->isHidden();
        };
        struct Case {
            const char* name;
            const char* amount; // typed on the keypad; nothing: left at 0
            bool chooseCategory;
            bool byEscape; // else the control shown: Cancel with an amount, Close without
            bool asks;
        };
        const Case cases[] = {
            { "untouched, Escape", nullptr, false, true, false },
            { "untouched, Close", nullptr, false, false, false },
            { "amount, Escape", "12.50", false, true, true },
            { "amount, Cancel", "12.50", false, false, true },
            { "category only, Close", nullptr, true, false, true },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            open();
            if (c.amount) {
                tapRow(Row::Amount);
                typeAmountOnKeypad(c.amount);
            }
            if (c.chooseCategory) {
                pickers->nextCategory = "Rent";
                tapRow(Row::Category);
                pickers->nextCategory.reset();
            }
            // Close gives way to Done once there is an amount; Cancel then stays in sight.
            EXPECT_EQ(shown("IncExpTransactionDone"), c.amount != nullptr);
            EXPECT_EQ(shown("IncExpTransactionDiscard"), c.amount != nullptr);
            EXPECT_EQ(shown("IncExpTransactionCancel"), c.amount == nullptr);
            const char* control = c.amount ? "IncExpTransactionDiscard" : "IncExpTransactionCancel";
            auto leave = [&] {
                if (c.byEscape)
                    driver.pressKey(ui::Key::Escape);
                else
                    ASSERT_TRUE(driver.tapId(control).isOk());
                ASSERT_TRUE(driver.pumpUntilIdle());
            };
            leave();
            EXPECT_EQ(static_cast<bool>(driver.find(question)), c.asks);
            if (c.asks) {
                EXPECT_TRUE(isOpen()) << "nothing goes before the answer";
                ASSERT_TRUE(driver.tap("Keep Editing").isOk());
                ASSERT_TRUE(driver.pumpUntilIdle());
                EXPECT_TRUE(isOpen());
                EXPECT_EQ(screen->amountText(), c.amount ? "$12.50" : "$0.00");
                leave();
                ASSERT_TRUE(driver.tap("Discard").isOk());
                ASSERT_TRUE(driver.pumpUntilIdle());
            }
            EXPECT_FALSE(isOpen());
            EXPECT_EQ(completion->calls, 0);
            EXPECT_TRUE(rows("Expense").empty());
        }
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<IncExpTransactionViewController> screen;
    std::shared_ptr<Completion> completion;
    ui::ViewController* presentedAtCompletion = nullptr;
};

class AddScreenOnTabletTest : public AddScreenTest {
protected:
    AddScreenOnTabletTest()
        : AddScreenTest("iPad")
    {
    }
};

// Once an amount was typed the screen could not be left without saving: Close turned into Done,
// Done refused 0, and Escape found no navigation bar on this screen (it went to the screens
// behind, or nowhere). A user who changed their mind had to save an unwanted expense.
TEST_F(AddScreenTest, LeavesWithoutSavingByEscapeCloseOrCancelAskingWhenSomethingWasTyped)
{
    checkLeavingWithoutSaving();
}

TEST_F(AddScreenOnTabletTest, LeavesWithoutSavingByEscapeCloseOrCancelAskingWhenSomethingWasTyped)
{
    checkLeavingWithoutSaving();
}

// Used to go wrong: Ctrl+Enter in the note only closed the note, though the key list says it saves
// also while typing a note; the transaction stayed unsaved.
TEST_F(AddScreenTest, CtrlEnterAndCtrlSInTheNoteSaveTheTransactionWithIt)
{
    checkSavingFromTheNote();
}

TEST_F(AddScreenOnTabletTest, CtrlEnterAndCtrlSInTheNoteSaveTheTransactionWithIt)
{
    checkSavingFromTheNote();
}

TEST_F(AddScreenTest, OpensOnTheLastUsedSpendingTypeWithTheDefaults)
{
    struct Case {
        const char* stored; // nothing: never stored
        const char* title;
        const char* category;
    };
    for (const auto& test : { Case { nullptr, "New Expense", "Food" }, Case { "Income", "New Income", "Bonus" },
             Case { "Expense", "New Expense", "Food" } }) {
        if (test.stored)
            AppSettingManager::setLastUsedSpendingType(test.stored);
        open();
        EXPECT_EQ(screen->title(), test.title);
        EXPECT_EQ(screen->visibleForm().selectedCategory(), test.category) << test.title;
        EXPECT_EQ(screen->expenseTableView()->isHidden(), std::string(test.title) != "New Expense");
        EXPECT_NE(screen->expenseTableView()->isHidden(), screen->incomeTableView()->isHidden());
        EXPECT_EQ(screen->visibleForm().tableView_()->numberOfRowsInSection(0), 6);
        EXPECT_EQ(screen->amountText(), "$0.00");
        EXPECT_EQ(screen->visibleForm().detailText(Row::Date), "14-Mar-2026");
        EXPECT_EQ(screen->visibleForm().detailText(Row::Recurring), "None");
        EXPECT_EQ(screen->visibleForm().detailText(Row::Notification), "None");
        EXPECT_FALSE(screen->isSaveEnabled()) << "Close is offered until there is an amount";
        EXPECT_EQ(screen->headerView()->accountDetailTextLabel().text(), "Home");
        screen->cancelButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
}

// The screen's two forms each loaded their rows three times as the screen was built (as each
// table's row height, data source and delegate were set, then again for the defaults), each time
// formatting every row's text anew; and the form the screen does not show made its cells too. The
// shown form loads its rows once, with the defaults; the other loads them once as the switch first
// shows it, with the amount it carries over, and the switch back reloads only the form it shows.
TEST_F(AddScreenTest, EachFormLoadsItsRowsOnceWhenItFirstShows)
{
    auto cellsAsked = [] { return ui::DrawCounts::current().cellsAsked; };
    auto checkShown = [](EntryTableView& form, const char* when) {
        auto& table = *form.tableView_();
        EXPECT_EQ(table.visibleCells().size(), std::size_t(table.numberOfRowsInSection(0)))
            << form.identifierPrefix() << ", " << when;
        auto date = table.cellForRowAtIndexPath({ 0, 2 });
        ASSERT_TRUE(date) << form.identifierPrefix() << ", " << when;
        EXPECT_EQ(date->detailTextLabel().text(), "14-Mar-2026") << form.identifierPrefix() << ", " << when;
    };
    auto before = cellsAsked();
    open();
    auto& expense = static_cast<EntryTableView&>(*screen->expenseTableView());
    auto& income = static_cast<EntryTableView&>(*screen->incomeTableView());
    ASSERT_EQ(screen->spendingType(), "Expense");
    checkShown(expense, "as the screen opened");
    EXPECT_TRUE(income.tableView_()->visibleCells().empty()) << "the hidden income form made its cells";
    EXPECT_EQ(cellsAsked() - before, expense.tableView_()->visibleCells().size()) << "cells asked as the screen opened";

    screen->visibleForm().didAmountEntered(base::Decimal(25));
    before = cellsAsked();
    ASSERT_TRUE(driver.tapId("HeaderView.switch").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_EQ(screen->spendingType(), "Income");
    checkShown(income, "after the switch");
    EXPECT_EQ(screen->amountText(), "$25.00");
    EXPECT_EQ(cellsAsked() - before, income.tableView_()->visibleCells().size())
        << "cells asked as income first showed";

    before = cellsAsked();
    ASSERT_TRUE(driver.tapId("HeaderView.switch").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_EQ(screen->spendingType(), "Expense");
    checkShown(expense, "after the switch back");
    EXPECT_EQ(cellsAsked() - before, expense.tableView_()->visibleCells().size()) << "cells asked on the switch back";
}

// Amount on the keypad, a category and a repetition, Done: one expense with its template, the
// delegate told once before the screen goes, the category remembered, History moved to today.
TEST_F(AddScreenTest, DoneSavesTheComposedExpenseWithItsTemplate)
{
    FilterOptions::instance().setDate_(storetest::at(2025, 1, 1));
    open();
    tapRow(Row::Amount);
    typeAmountOnKeypad("12.50");
    EXPECT_EQ(screen->amountText(), "$12.50");
    EXPECT_TRUE(screen->isSaveEnabled());

    pickers->nextCategory = "Rent";
    pickers->nextIconIdx = 7;
    tapRow(Row::Category);
    pickers->nextRepeatType = RepeatType::Monthly;
    tapRow(Row::Recurring);
    EXPECT_EQ(screen->visibleForm().tableView_()->numberOfRowsInSection(0), 7);
    EXPECT_EQ(screen->visibleForm().detailText(Row::RecurringUntil), "Forever");
    EXPECT_EQ(entrytest::joined(pickers->asked), "expense category:Food;repeat:None");

    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());

    EXPECT_EQ(completion->calls, 1);
    EXPECT_EQ(presentedAtCompletion, screen.get()) << "the delegate hears before the screen goes";
    EXPECT_FALSE(isOpen());
    auto expenses = rows("Expense");
    ASSERT_EQ(expenses.size(), 1u);
    EXPECT_EQ(expenses[0]->decimal("amount"), base::Decimal::fromString("12.50").value());
    EXPECT_EQ(expenses[0]->text("category"), "Rent");
    EXPECT_EQ(expenses[0]->object("account"), home);
    auto templates = rows("RecurringTransactions");
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->text("recurringType"), "Monthly");
    EXPECT_TRUE(templates[0]->valueForKey("endDate").isNull());
    EXPECT_EQ(expenses[0]->object("recurring"), templates[0]);
    EXPECT_EQ(AppSettingManager::getLastSelectedExpenseCategory().value_or(""), "Rent");
    EXPECT_EQ(FilterOptions::instance().date_(), base::Clock::now());
}

// An amount that is not above zero is refused with a message; another account does not offer
// Done for it; the screen stays with what was typed.
TEST_F(AddScreenTest, DoneRefusesAnAmountThatIsNotAboveZero)
{
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(bank);
    for (const char* amount : { "0", "-5" }) {
        open();
        screen->visibleForm().didAmountEntered(base::Decimal::fromString(amount).value());
        EXPECT_FALSE(screen->isSaveEnabled()) << amount;
        pickers->nextAccount = bank;
        ASSERT_TRUE(driver.tapId("HeaderView.account").isOk());
        EXPECT_FALSE(screen->isSaveEnabled()) << "another account does not offer Done";
        screen->doneButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_TRUE(driver.find(entryform::amountRefusedMessage())) << amount;
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(completion->calls, 0);
        EXPECT_EQ(screen->amount_(), base::Decimal::fromString(amount).value());
        EXPECT_EQ(rows("Expense").size(), 0u);
        ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
        screen->dismissViewController(false); // without the question an amount of -5 brings
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
}

// With every category deleted, Done stored an expense whose category was empty. It now refuses,
// pointing to the category list, and saves once a category is chosen there.
TEST_F(AddScreenTest, DoneRefusesATransactionWithoutACategory)
{
    for (const char* name : { "Food", "Rent", "Travel" })
        ASSERT_TRUE(ExpenseCategoryControl().deleteCategory(name).isOk()) << name;
    open();
    EXPECT_EQ(screen->visibleForm().selectedCategory(), "");
    screen->visibleForm().didAmountEntered(base::Decimal(12));
    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(entryform::categoryMissingMessage()));
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(completion->calls, 0);
    EXPECT_EQ(rows("Expense").size(), 0u);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    // A blank name is no category either.
    screen->visibleForm().didSelectCategory("  ", 0);
    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(entryform::categoryMissingMessage()));
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    EXPECT_EQ(rows("Expense").size(), 0u);

    addCategory("ExpenseCategory", "Groceries"); // the chooser offers only stored categories
    ASSERT_TRUE(context->save().isOk());
    pickers->nextCategory = "Groceries";
    tapRow(Row::Category);
    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_EQ(rows("Expense").size(), 1u);
    EXPECT_EQ(rows("Expense")[0]->text("category"), "Groceries");
    EXPECT_EQ(completion->calls, 1);
}

// An expense dated in 2035 was saved without a word and then shown nowhere. A date more than a
// year from today, either way, is asked about first: "Change Date" keeps the form, "Save" saves.
TEST_F(AddScreenTest, ADateFarFromTodayIsAskedAboutBeforeSaving)
{
    struct Case {
        base::Date date;
        bool asks;
    };
    // Today is 14 March 2026.
    const Case cases[] = {
        { storetest::at(2035, 1, 1, 9), true }, { storetest::at(2027, 3, 16, 9), true },
        { storetest::at(2025, 3, 12, 9), true }, { storetest::at(2027, 3, 13, 9), false }, // within a year ahead
        { storetest::at(2025, 3, 15, 9), false }, // within a year back
    };
    for (const auto& c : cases) {
        const auto dateText = entryform::dateText(c.date);
        open();
        pickDate(c.date);
        screen->visibleForm().didAmountEntered(base::Decimal(9));
        const auto before = rows("Expense").size();
        ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        const bool asked = driver.find(base::L("Check the Date")) != nullptr;
        EXPECT_EQ(asked, c.asks) << dateText;
        if (!asked) {
            EXPECT_FALSE(isOpen()) << dateText;
            EXPECT_EQ(rows("Expense").size(), before + 1) << dateText;
            continue;
        }
        EXPECT_TRUE(driver.find("This transaction is dated " + dateText + ", far from today. Save it with this date?"))
            << dateText << ": the question names the date";
        EXPECT_EQ(rows("Expense").size(), before) << dateText;
        ASSERT_TRUE(driver.tap(base::L("Change Date")).isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_TRUE(isOpen()) << dateText;
        EXPECT_EQ(rows("Expense").size(), before) << dateText;

        ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        ASSERT_TRUE(driver.tap(base::L("Save")).isOk()) << dateText;
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_FALSE(isOpen()) << dateText;
        ASSERT_EQ(rows("Expense").size(), before + 1) << dateText;
        EXPECT_EQ(completion->calls, 1) << dateText;
        completion->calls = 0;
    }
}

// A save the store refuses is told to the user in words of its own, never in the log's text; the
// screen stays open with the typed values and the delegate hears nothing.
TEST_F(AddScreenTest, AFailedSaveIsShownAndTheScreenKeepsWhatWasTyped)
{
    open();
    screen->visibleForm().didAmountEntered(base::Decimal(40));
    screen->visibleForm().didCommentsEntered("lunch");
    poisonNextSave();
    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(base::L("The transaction could not be saved. Please try again.")));
    EXPECT_FALSE(driver.find("cannot save: Poison.mustBeSet is required but not set")) << "the log's text is shown";
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(completion->calls, 0);
    EXPECT_EQ(screen->amount_(), base::Decimal(40));
    EXPECT_EQ(screen->visibleForm().comments(), "lunch");
    EXPECT_EQ(rows("Expense").size(), 0u);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    // The next Done, with the store healthy again, saves.
    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(rows("Expense").size(), 1u);
    EXPECT_EQ(completion->calls, 1);
}

// Used to go wrong: another program's text pasted into the note came after Ctrl+S had saved the
// form, and was dropped without a word. The user is told that nothing was pasted, and the saved
// note is the one typed.
TEST_F(AddScreenTest, APasteThatComesAfterItsFormWasSavedIsTold)
{
    TypedTextLimit::install();
    ui::Pasteboard::ReadDone answer; // the clipboard's owner answers when the test says
    ui::Pasteboard::general().setSystemClipboard(
        { [&answer](ui::Pasteboard::ReadDone done) { answer = std::move(done); }, [] {}, [](const std::string&) {} });
    struct Restore {
        ~Restore()
        {
            ui::Pasteboard::general().setSystemClipboard({});
            ui::TextEditor::setLimit({});
        }
    } restore;
    open();
    screen->visibleForm().didAmountEntered(base::Decimal(40));
    tapRow(Row::Comments);
    ASSERT_TRUE(driver.typeText("lunch").isOk());
    driver.pressShortcut(U'v');
    ASSERT_TRUE(answer) << "the paste never asked the clipboard";
    driver.pressShortcut(U's');
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_FALSE(isOpen()) << "Ctrl+S did not save";

    answer({ std::string(" and coffee"), false });
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find("Nothing Pasted"));
    EXPECT_TRUE(driver.find(TypedTextLimit::pasteTooLateMessage()));
    auto expenses = rows("Expense");
    ASSERT_EQ(expenses.size(), 1u);
    EXPECT_EQ(expenses.front()->text("comments"), "lunch");
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
}

// The end of a save on the worker is told with the store's answer, as every completion that can
// fail is: ok when saved, else the store's failure with its kind (it used to be a bare flag).
TEST_F(AddScreenTest, TheEndOfASaveCarriesTheStoresAnswer)
{
    open();
    auto& form = screen->visibleForm();
    form.didAmountEntered(base::Decimal(12));
    std::vector<base::Status> ended;
    const auto done = [&ended](const base::Status& saved) { ended.push_back(saved); };
    poisonNextSave();
    ASSERT_TRUE(form.save(home, {}, done));
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    ASSERT_TRUE(form.save(home, {}, done));
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_FALSE(ended[0].isOk());
    EXPECT_NE(ended[0].message().find("Poison.mustBeSet"), std::string::npos) << ended[0].message();
    EXPECT_TRUE(ended[1].isOk()) << ended[1].message();
    EXPECT_EQ(rows("Expense").size(), 1u);
}

// The screen's own guard kept a second Done from saving again, so nothing showed that the form
// itself takes one save at a time, as it must for every caller: a save asked of the form while its
// first one runs is refused and saves nothing; the first one ends once.
TEST_F(AddScreenTest, TheFormRefusesASecondSaveWhileItsFirstRuns)
{
    open();
    auto& form = screen->visibleForm();
    form.didAmountEntered(base::Decimal(12));
    int ended = 0;
    const auto done = [&ended](const base::Status&) { ++ended; };
    ASSERT_TRUE(form.save(home, {}, done));
    EXPECT_TRUE(form.isSaving());
    EXPECT_FALSE(form.save(home, {}, done)) << "a second save started while the first one ran";
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(form.isSaving());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rows("Expense").size(), 1u);
}

// Used to go wrong: while another program held the store, Done waited on the window's thread (no
// frame drawn, no key taken) and after 5 s the user read "The transaction could not be saved.
// Please try again.", as for any failure. The save waits off the window's thread: meanwhile Done
// reads "Saving…" and the screen takes no second save (Done, Enter or Ctrl+S), no Escape and no
// typing; a program that holds the store past the bound is named in the alert, and the screen
// keeps what was typed. Once the program is done, Done saves it once.
TEST_F(AddScreenTest, ASaveWaitsForAnotherProgramWithoutASecondSaveAndNamesItWhenItHoldsOn)
{
    const std::string heldOn = "The transaction could not be saved: another program is holding your data. Please "
                               "try again when it is done.";
    entrytest::ShortWriteWait shortWait(std::chrono::milliseconds(400));
    open();
    screen->visibleForm().didAmountEntered(base::Decimal(40));
    screen->visibleForm().didCommentsEntered("lunch");
    entrytest::LockHolder holder(context);

    screen->doneButtonTapped();
    EXPECT_TRUE(screen->isSaving());
    auto done = std::dynamic_pointer_cast<ui::Button>(driver.findId("IncExpTransactionDone"));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->currentTitle(), base::L("Saving…"));
    EXPECT_FALSE(done->isEnabled());
    // Every way to save again, to leave or to change the amount, while the first save waits.
    screen->doneButtonTapped();
    EXPECT_TRUE(screen->performDefaultAction()); // Enter, Ctrl+S
    EXPECT_TRUE(screen->performCancelAction()); // Escape
    EXPECT_TRUE(screen->typeIntoScreen("7"));
    EXPECT_FALSE(driver.find(base::L("Discard this transaction?")));
    EXPECT_TRUE(isOpen());

    ASSERT_TRUE(driver.pumpUntilIdle()); // the save gives up at the bound
    EXPECT_FALSE(screen->isSaving());
    EXPECT_TRUE(driver.find(heldOn)) << "the alert names the program holding the data";
    EXPECT_FALSE(driver.find(base::L("The transaction could not be saved. Please try again.")));
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(completion->calls, 0);
    EXPECT_EQ(screen->amount_(), base::Decimal(40));
    EXPECT_EQ(screen->visibleForm().comments(), "lunch");
    EXPECT_EQ(done->currentTitle(), base::L("Done"));
    EXPECT_TRUE(done->isEnabled());
    EXPECT_EQ(rows("Expense").size(), 0u);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_FALSE(driver.find(heldOn)) << "another save was tried while the first one waited, and failed too";

    holder.release();
    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(completion->calls, 1);
    auto expenses = rows("Expense");
    ASSERT_EQ(expenses.size(), 1u) << "one save, however often it was asked for";
    EXPECT_EQ(expenses[0]->decimal("amount"), base::Decimal(40));
    EXPECT_EQ(expenses[0]->text("comments"), "lunch");
}

// Used to go wrong: a reminder the calendar refused left the expense saved without it, and the
// screen closed as if the reminder were made. The expense is still saved whatever the calendar
// does; the user hears that the reminder is not, and why. A reminder made says nothing.
TEST_F(AddScreenTest, AReminderTheCalendarRefusesIsSaidSoAndTheExpenseIsSaved)
{
    const std::string refused = "The transaction was saved, but its reminder could not be added to the calendar.";
    struct Case {
        const char* name;
        bool calendarFails;
    };
    for (const auto& c : { Case { "refused", true }, Case { "made", false } }) {
        SCOPED_TRACE(c.name);
        calendar->setFailsSaves(c.calendarFails);
        open();
        screen->visibleForm().didAmountEntered(base::Decimal(1));
        screen->visibleForm().didSelectNotification("10 minutes before");
        ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_FALSE(isOpen());
        auto expenses = rows("Expense");
        ASSERT_FALSE(expenses.empty());
        auto saved = expenses.back();
        EXPECT_EQ(saved->decimal("amount"), base::Decimal(1));
        EXPECT_EQ(saved->text("notification") == "None", c.calendarFails);
        EXPECT_EQ(static_cast<bool>(driver.find("Reminder Not Added")), c.calendarFails);
        EXPECT_EQ(static_cast<bool>(driver.find(refused)), c.calendarFails) << driver.dumpTree();
        EXPECT_EQ(driver.dumpTree().find("told to fail"), std::string::npos) << "the log's text is shown";
        if (c.calendarFails) {
            ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
            ASSERT_TRUE(driver.pumpUntilIdle());
        }
    }
    calendar->setFailsSaves(false);
    EXPECT_EQ(calendar->events().size(), 1u);
}

// Flipping the switch shows the other form with the typed amount and its own category, and the
// flip is remembered even when the screen then closes unsaved.
TEST_F(AddScreenTest, TheSwitchCarriesTheAmountOverAndIsRemembered)
{
    open();
    screen->visibleForm().didAmountEntered(base::Decimal(25));
    ASSERT_TRUE(driver.tapId("HeaderView.switch").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(screen->spendingType(), "Income");
    EXPECT_EQ(screen->title(), "New Income");
    EXPECT_EQ(screen->amountText(), "$25.00");
    EXPECT_EQ(screen->visibleForm().selectedCategory(), "Bonus");
    EXPECT_EQ(screen->headerView()->spendingTypeLabel().text(), "Income");
    EXPECT_EQ(AppSettingManager::lastUsedSpendingType(), "Income");
    ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto incomes = rows("Income");
    ASSERT_EQ(incomes.size(), 1u);
    EXPECT_EQ(incomes[0]->decimal("amount"), base::Decimal(25));
    EXPECT_EQ(rows("Expense").size(), 0u);
}

// Picking another account books into it and shows the amount in its currency; picking the one
// shown leaves the bottom bar as it was.
// Another account changes the currency the amount is written in and the account booked to. The
// form writes the riel with its own sign, where lists and totals write its code "KHR".
TEST_F(AddScreenTest, AnotherAccountChangesTheCurrencyAndTheAccountBookedTo)
{
    struct Case {
        const char* account;
        const char* currency;
        const char* sign; // in the amount row
    };
    const Case cases[] = { { "Bank", "EUR", "\u20ac" }, { "Riel Cash", "KHR", "\u17db" } };
    std::size_t booked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        auto account = AccountManager().addAccountWithName(c.account, base::Clock::now(), c.currency, 0);
        ASSERT_TRUE(account);
        open();
        pickers->nextAccount = home;
        ASSERT_TRUE(driver.tapId("HeaderView.account").isOk());
        EXPECT_FALSE(screen->isSaveEnabled());
        pickers->nextAccount = account;
        ASSERT_TRUE(driver.tapId("HeaderView.account").isOk());
        EXPECT_EQ(screen->headerView()->accountDetailTextLabel().text(), c.account);
        screen->visibleForm().didAmountEntered(base::Decimal(9));
        EXPECT_NE(screen->amountText().find(c.sign), std::string::npos) << screen->amountText();
        EXPECT_EQ(screen->amountText().find(c.currency), std::string::npos) << screen->amountText();
        ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        auto expenses = rows("Expense");
        ASSERT_EQ(expenses.size(), ++booked);
        EXPECT_EQ(std::count_if(expenses.begin(), expenses.end(),
                      [&account](const auto& row) { return row->object("account") == account; }),
            1);
    }
}

} // namespace

// A save booked on an account or a category another program had deleted went into no account,
// and the screen said it was saved. The form now names what is gone, keeps what was typed, and
// its default button opens the chooser; the save on what was chosen then goes in once.
TEST_F(AddScreenTest, ASaveOnWhatAnotherProgramDeletedNamesItAndOffersToChooseAgain)
{
    struct Case {
        const char* name;
        const char* deletedEntity; // what the other program deletes
        const char* deletedName;
        const char* message;
        const char* button;
        const char* chooserAsked; // what the chooser opened on
    };
    const Case cases[] = {
        { "account", "Account", "Euro Savings",
            "The account \"Euro Savings\" was deleted by another program. Choose another account for this "
            "transaction.",
            "Choose Account", "account:Euro Savings" },
        { "category", "ExpenseCategory", "Travel",
            "The category \"Travel\" was deleted by another program. Choose another category for this "
            "transaction.",
            "Choose Category", "expense category:Travel" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionDraft::setLastSavedCategory(TransactionDraft::Kind::Expense, "");
        auto savings = AccountManager().addAccountWithName("Euro Savings", base::Clock::now(), "EUR", 0);
        ASSERT_TRUE(savings);
        const auto before = rows("Expense").size();
        open();
        pickers->nextAccount = savings;
        screen->headerView()->selectAccountTapped();
        pickers->nextCategory = "Travel";
        tapRow(Row::Category);
        screen->visibleForm().didAmountEntered(base::Decimal(7));
        screen->visibleForm().didCommentsEntered("lunch");
        ASSERT_TRUE(driver.pumpUntilIdle());

        // Another program deletes it (with its rows), on a connection of its own.
        {
            base::Status error;
            auto otherStore = data::Store::open(context->store()->path(), context->store()->model(), error);
            ASSERT_TRUE(otherStore) << error.message();
            auto other = data::Context::make(otherStore);
            data::FetchRequest request { c.deletedEntity };
            request.setPredicate(data::Predicate::format("name == %@", { std::string(c.deletedName) }));
            auto found = other->executeFetchEx(request, error);
            ASSERT_EQ(found.size(), 1u);
            other->deleteObject(found.front());
            ASSERT_TRUE(other->save().isOk());
        }

        ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_TRUE(driver.find(c.message)) << "the refusal is not shown";
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(completion->calls, 0);
        EXPECT_EQ(screen->amount_(), base::Decimal(7));
        EXPECT_EQ(screen->visibleForm().comments(), "lunch");
        EXPECT_EQ(rows("Expense").size(), before) << "something was written";
        EXPECT_FALSE(TransactionDraft::lastSavedCategory(TransactionDraft::Kind::Expense))
            << "the refused save's category is remembered for the next form";

        // The default button opens the chooser; a save on what was chosen goes in once.
        pickers->asked.clear();
        pickers->nextAccount = home;
        pickers->nextCategory = "Food";
        driver.pressKey(ui::Key::Return);
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_FALSE(driver.find(c.message));
        EXPECT_EQ(entrytest::joined(pickers->asked), c.chooserAsked);
        ASSERT_TRUE(driver.tapId("IncExpTransactionDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(completion->calls, 1);
        auto expenses = rows("Expense");
        ASSERT_EQ(expenses.size(), before + 1);
        const auto& saved = expenses.back();
        EXPECT_EQ(saved->decimal("amount"), base::Decimal(7));
        EXPECT_EQ(saved->text("comments"), "lunch");
        const bool accountGone = std::string(c.deletedEntity) == "Account";
        EXPECT_EQ(saved->object("account"), accountGone ? home : savings);
        EXPECT_EQ(saved->text("category"), accountGone ? "Travel" : "Food");
        pickers->nextAccount = nullptr;
        pickers->nextCategory.reset();
    }
}

// The form used to start on the last category saved even after another program had deleted it,
// so the first save of the day was refused for a category the user never chose.
TEST_F(AddScreenTest, StartsOnTheLastSavedCategoryOnlyWhileItIsThere)
{
    struct Case {
        const char* name;
        bool deletedElsewhere;
        const char* shown;
    };
    const Case cases[] = {
        { "still there", false, "Travel" },
        { "deleted by another program", true, "Food" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionDraft::setLastSavedCategory(TransactionDraft::Kind::Expense, "Travel");
        if (c.deletedElsewhere) {
            base::Status error;
            auto otherStore = data::Store::open(context->store()->path(), context->store()->model(), error);
            ASSERT_TRUE(otherStore) << error.message();
            auto other = data::Context::make(otherStore);
            data::FetchRequest request { "ExpenseCategory" };
            request.setPredicate(data::Predicate::format("name == %@", { std::string("Travel") }));
            auto found = other->executeFetchEx(request, error);
            ASSERT_EQ(found.size(), 1u);
            other->deleteObject(found.front());
            ASSERT_TRUE(other->save().isOk());
        }
        open();
        EXPECT_EQ(screen->expenseTableView()->selectedCategory(), c.shown);
        screen->dismissViewController(false);
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
}

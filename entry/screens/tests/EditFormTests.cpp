#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include "entry/screens/forms/EditIncomeExpenseView.h"
#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/popups/VXDateSelectionView.h"
#include "entry/screens/tests/EntryFormFixture.h"
#include "recurring/TransactionEditControl.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RowStamps.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using entryform::Row;

class Opener : public EditIncomeExpenseViewDelegate {
public:
    void didUpdateCompleted() override { ++updates; }
    void didDeleteTapped() override { ++deletes; }
    int updates = 0;
    int deletes = 0;
};

class EditFormTest : public entrytest::EntryFormTest {
protected:
    static base::Date inDays(double days) { return base::Clock::now().dateByAddingTimeInterval(days * 86400); }

    // A stored transaction as the add screen saves it.
    std::shared_ptr<data::Object> saved(bool isExpense, const char* amount, const char* category, base::Date date,
        const char* recurringType = "None", const char* notification = "None",
        std::optional<base::Date> endDate = std::nullopt)
    {
        TransactionData record;
        record.accounts_ = home;
        record.amount_ = base::Decimal::fromString(amount).value();
        record.category_ = category;
        record.date_ = date;
        record.recurringType_ = storetest::repeatType(recurringType);
        record.isRecurring_ = std::string(recurringType) != "None";
        record.recurringUntil_ = endDate;
        record.lastRecurringDate_ = date;
        record.notification_ = notification;
        record.comments_ = "note";
        bool ok = false;
        if (isExpense) {
            ExpenseData expense;
            static_cast<TransactionData&>(expense) = record;
            expense.transactionType_ = "Expense";
            ok = IncomeExpDBInterface().saveExpense(expense).isOk();
        } else {
            IncomeData income;
            static_cast<TransactionData&>(income) = record;
            income.transactionType_ = "Income";
            ok = IncomeExpDBInterface().saveIncome(income).isOk();
        }
        EXPECT_TRUE(ok);
        auto all = rows(isExpense ? "Expense" : "Income");
        for (const auto& row : all) {
            if (row->text("category") == category && row->date("date") == date)
                return row;
        }
        ADD_FAILURE() << "no row saved";
        return nullptr;
    }

    // A row the recurring engine generated from the template, dated `date`.
    std::shared_ptr<data::Object> generated(const std::shared_ptr<data::Object>& recurring, base::Date date)
    {
        auto row = ExpenseControl().addNewExpenseWithAmount(
            recurring->decimal("amount"), recurring->text("category"), date, "None", "", recurring, home);
        EXPECT_TRUE(context->save().isOk());
        return row;
    }

    void open(const std::shared_ptr<data::Object>& row)
    {
        auto screen = std::make_shared<ui::ViewController>();
        show(screen);
        opener = std::make_shared<Opener>();
        popup = row->entityName() == "Expense"
            ? EditIncomeExpenseView::createForExpense(window->bounds(), frame, "Expense - Edit", {}, row)
            : EditIncomeExpenseView::createForIncome(window->bounds(), frame, "Income - Edit", {}, row);
        popup->setDelegate_(opener);
        window->presentOverlay(popup);
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    bool isShown() const { return popup && popup->window() != nullptr; }
    EditTransactionTableView& form() const { return popup->visibleForm(); }

    // Picks a date in the date popup of the row, as a user does, and saves it.
    void pickDate(Row row, base::Date date)
    {
        auto index = entryform::indexOf(form().isRepeat(), row);
        ASSERT_TRUE(index);
        auto id = entryform::identifierOf(form().identifierPrefix(), row);
        ASSERT_TRUE(driver.tapId(id).isOk()) << id;
        ASSERT_TRUE(driver.pumpUntilIdle());
        auto popup = form().dateSelectionView_();
        ASSERT_TRUE(popup && popup->window());
        popup->setDate(date);
        popup->saveButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    // Every kind of change the form can hold, made through the popups' answers.
    void changeEverything(base::Date newDate, base::Date endDate)
    {
        form().didAmountEntered(base::Decimal(15));
        form().didSelectCategory("Travel", 3);
        form().didSelectRecurringType(RepeatType::Weekly);
        pickDate(Row::RecurringUntil, endDate);
        pickDate(Row::Date, newDate);
        form().didSelectNotification("1 hour before");
        form().didCommentsEntered("changed");
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    std::shared_ptr<Opener> opener;
    std::shared_ptr<EditIncomeExpenseView> popup;
};

TEST_F(EditFormTest, OpensWithTheStoredValues)
{
    struct Case {
        bool isExpense;
        const char* recurringType;
        std::optional<base::Date> endDate;
        const char* title;
        int rows;
        const char* until;
    };
    int day = 0;
    for (const auto& test : { Case { true, "None", std::nullopt, "Edit Expense", 6, "" },
             Case { true, "Monthly", std::nullopt, "Edit Expense", 7, "Forever" },
             Case { false, "Monthly", std::nullopt, "Edit Income", 7, "Forever" },
             Case { false, "Weekly", storetest::at(2026, 6, 30, 10), "Edit Income", 7, "30-Jun-2026" } }) {
        SCOPED_TRACE(std::string(test.title) + " " + test.recurringType);
        auto row = saved(test.isExpense, "42", test.isExpense ? "Rent" : "Salary", inDays(-1 - day++),
            test.recurringType, "None", test.endDate);
        open(row);
        EXPECT_EQ(popup->title(), test.title);
        EXPECT_EQ(popup->headerView()->accountDetailTextLabel().text(), "Home");
        EXPECT_EQ(form().tableView_()->numberOfRowsInSection(0), test.rows);
        EXPECT_EQ(form().tableView_()->numberOfRowsInSection(1), 1) << "the Delete row";
        EXPECT_EQ(form().detailText(Row::Amount), "$42.00");
        EXPECT_EQ(form().detailText(Row::Recurring), test.recurringType);
        EXPECT_EQ(form().detailText(Row::RecurringUntil), test.until);
        EXPECT_EQ(form().detailText(Row::Comments), "note");
        EXPECT_FALSE(popup->isSaveEnabled()) << "Close until something changes";
        ASSERT_TRUE(driver.tapId("EditIncomeExpenseClose").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_FALSE(isShown());
        EXPECT_EQ(opener->updates, 0);
    }
}

// The Comments row shows a note whole where it fits beside the row's title: "Weekly shop, Lidl" was
// cut to "Weekly shop,…" with room to spare.
TEST_F(EditFormTest, ANoteThatFitsShowsWhole)
{
    auto row = saved(true, "42", "Food", inDays(-1));
    row->setValue("comments", "Weekly shop, Lidl");
    ASSERT_TRUE(context->save().isOk());
    open(row);
    auto index = entryform::indexOf(form().isRepeat(), Row::Comments);
    ASSERT_TRUE(index);
    auto cell = form().tableView_()->cellForRowAtIndexPath({ 0, *index });
    ASSERT_TRUE(cell);
    const auto& note = cell->detailTextLabel();
    EXPECT_EQ(note.text(), "Weekly shop, Lidl");
    EXPECT_LE(note.sizeThatFits({ 0, 0 }).width, note.bounds().width() + 0.01)
        << "the note is cut in a row " << cell->bounds().width() << " wide";
    ASSERT_TRUE(driver.snapshot("edit-sheet-note.png").isOk());
}

// The reminder shows as the offset text of the stored event's alarm, and a row dated in the past
// has no indicator on its Notification row.
TEST_F(EditFormTest, TheReminderShowsAsItsOffsetText)
{
    auto tomorrow = inDays(1);
    auto withReminder = saved(true, "10", "Food", tomorrow, "None", "10 minutes before");
    ASSERT_NE(withReminder->text("notification"), "None");
    open(withReminder);
    EXPECT_EQ(form().detailText(Row::Notification), "10 minutes before");
    auto cell = form().tableView_()->cellForRowAtIndexPath({ 0, 4 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    popup->cancelButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());

    open(saved(true, "10", "Rent", inDays(-1)));
    EXPECT_EQ(form().detailText(Row::Notification), "None");
    cell = form().tableView_()->cellForRowAtIndexPath({ 0, 4 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::None);
}

// Every change is held in the form: Close leaves the row, its template, the template's other
// rows and the calendar as they were.
TEST_F(EditFormTest, CloseLeavesTheRowAndItsTemplateUntouched)
{
    auto row = saved(true, "20", "Rent", inDays(-1), "Monthly", "5 minutes before");
    auto recurring = row->object("recurring");
    ASSERT_TRUE(recurring);
    auto upcoming = generated(recurring, inDays(10));
    auto events = calendar->events().size();
    open(row);
    changeEverything(inDays(-2), inDays(100));
    EXPECT_TRUE(popup->isSaveEnabled());
    ASSERT_TRUE(driver.tapId("PopupTitleClose").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(isShown());
    EXPECT_EQ(opener->updates, 0);
    EXPECT_EQ(row->decimal("amount"), base::Decimal(20));
    EXPECT_EQ(row->text("category"), "Rent");
    EXPECT_EQ(row->date("date"), inDays(-1));
    EXPECT_EQ(row->text("comments"), "note");
    EXPECT_EQ(row->object("recurring"), recurring);
    EXPECT_FALSE(recurring->isDeleted());
    EXPECT_EQ(recurring->text("recurringType"), "Monthly");
    EXPECT_TRUE(recurring->valueForKey("endDate").isNull());
    EXPECT_FALSE(upcoming->isDeleted());
    EXPECT_EQ(calendar->events().size(), events);
    EXPECT_FALSE(context->hasChanges());
}

// Done applies every change together: the row's values, its template re-anchored at the row's
// date with the edited values (not the row's old ones) and the new repetition, the template's
// later rows removed but never the row being edited, and the reminder in the template's event.
// The template stays the same one, so that the series keeps its identity.
TEST_F(EditFormTest, DoneAppliesEveryChangeTogether)
{
    // The row edited is itself a later occurrence of its template.
    auto first = saved(true, "20", "Rent", inDays(-30), "Monthly", "5 minutes before");
    auto recurring = first->object("recurring");
    auto row = generated(recurring, inDays(2));
    auto other = generated(recurring, inDays(32));
    auto oldEvent = recurring->text("notification");
    ASSERT_NE(oldEvent, "None");
    open(row);
    auto newDate = inDays(3);
    changeEverything(newDate, inDays(100));
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());

    EXPECT_FALSE(isShown());
    EXPECT_EQ(opener->updates, 1);
    ASSERT_FALSE(row->isDeleted()) << "the edited row survives its template's purge";
    EXPECT_EQ(row->decimal("amount"), base::Decimal(15));
    EXPECT_EQ(row->text("category"), "Travel");
    EXPECT_EQ(row->date("date"), newDate);
    EXPECT_EQ(row->text("comments"), "changed");
    EXPECT_TRUE(other->isDeleted()) << "the old rule's later rows go";
    EXPECT_FALSE(first->isDeleted()) << "its past rows stay";
    EXPECT_FALSE(recurring->isDeleted());
    auto replacement = row->object("recurring");
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement, recurring) << "the series keeps its template";
    EXPECT_EQ(replacement->text("recurringType"), "Weekly");
    EXPECT_EQ(replacement->decimal("amount"), base::Decimal(15));
    EXPECT_EQ(replacement->text("category"), "Travel");
    EXPECT_EQ(replacement->date("startDate"), newDate);
    EXPECT_EQ(replacement->date("endDate"), inDays(100));
    EXPECT_EQ(replacement->text("comments"), "changed");
    EXPECT_FALSE(context->hasChanges());
    // The template's event carries the edited reminder, from the new start.
    EXPECT_EQ(replacement->text("notification"), oldEvent);
    bool found = false;
    for (const auto& event : calendar->events()) {
        if (event.identifier != oldEvent)
            continue;
        found = true;
        EXPECT_EQ(event.alarmOffset.value_or(0), -3600);
        EXPECT_EQ(event.startDate, newDate);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(TransactionEditControl::reminderTextOf(row), "1 hour before");
}

// A save that fails is told; the editor stays open with what was typed, and nothing of the edit
// is left in the store or in the calendar.
TEST_F(EditFormTest, AFailedSaveKeepsTheEditorAndChangesNothing)
{
    auto row = saved(true, "20", "Rent", inDays(-1), "Monthly", "5 minutes before");
    auto recurring = row->object("recurring");
    auto upcoming = generated(recurring, inDays(10));
    auto events = calendar->events();
    open(row);
    changeEverything(inDays(-2), inDays(100));
    poisonNextSave();
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(base::L("The transaction could not be saved. Please try again.")));
    EXPECT_TRUE(isShown());
    EXPECT_EQ(opener->updates, 0);
    EXPECT_EQ(form().amount_(), base::Decimal(15));
    EXPECT_EQ(form().selectedCategory(), "Travel");
    EXPECT_EQ(row->decimal("amount"), base::Decimal(20));
    // The rollback gives the restored template back as a row of the store; compare by identity.
    ASSERT_TRUE(row->object("recurring"));
    EXPECT_EQ(row->object("recurring")->text(RowStamps::kIdentityKey), recurring->text(RowStamps::kIdentityKey));
    EXPECT_EQ(row->object("recurring")->text("recurringType"), "Monthly");
    EXPECT_FALSE(upcoming->isDeleted());
    EXPECT_EQ(rows("RecurringTransactions").size(), 1u);
    ASSERT_EQ(calendar->events().size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(calendar->events()[i].identifier, events[i].identifier);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    // With the store healthy again the same Done saves.
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(opener->updates, 1);
    EXPECT_EQ(row->decimal("amount"), base::Decimal(15));
}

// Used to go wrong: a failed edit was told in fixed words that asked the user to try again, even
// for a row deleted meanwhile, which no retry can save. Each failure is told in the words of its
// kind, never in the log's text, and the editor stays with what was typed.
TEST_F(EditFormTest, AFailedSaveIsToldInTheWordsOfItsKind)
{
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<data::Object>&)> fail;
        const char* words; // what the user is told
        const char* logText; // in the failure's message, never on screen
    };
    const Case cases[] = {
        { "the store refuses the save", [&](const std::shared_ptr<data::Object>&) { poisonNextSave(); },
            "The transaction could not be saved. Please try again.", "Poison.mustBeSet" },
        { "the row was deleted meanwhile",
            [&](const std::shared_ptr<data::Object>& row) {
                context->deleteObject(row);
                ASSERT_TRUE(context->save().isOk());
            },
            "This transaction is no longer there: it was deleted meanwhile, so the change could not be saved.",
            "gone" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = saved(true, "20", "Rent", inDays(-1));
        open(row);
        form().didAmountEntered(base::Decimal(15));
        c.fail(row);
        ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_TRUE(driver.find(c.words)) << driver.dumpTree();
        EXPECT_EQ(driver.dumpTree().find(c.logText), std::string::npos) << "the log's text is shown";
        EXPECT_TRUE(isShown());
        EXPECT_EQ(opener->updates, 0);
        EXPECT_EQ(form().amount_(), base::Decimal(15));
        ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
        popup->cancelButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
}

// A one-off row's reminder: made on Done, moved with the date, removed with "None".
TEST_F(EditFormTest, TheReminderEventIsMadeMovedAndRemoved)
{
    auto row = saved(true, "10", "Food", inDays(1));
    ASSERT_EQ(row->text("notification"), "None");

    open(row);
    form().didSelectNotification("10 minutes before");
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto identifier = row->text("notification");
    ASSERT_NE(identifier, "None");
    auto event = VlxEventKit::sharedManager()->getEventWithIdentifier(identifier);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->alarmOffset.value_or(0), -600);
    EXPECT_EQ(event->startDate, inDays(1));

    open(row);
    EXPECT_EQ(form().detailText(Row::Notification), "10 minutes before");
    pickDate(Row::Date, inDays(5));
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(row->text("notification"), identifier);
    event = VlxEventKit::sharedManager()->getEventWithIdentifier(identifier);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->startDate, inDays(5)) << "the event moves with the date";

    open(row);
    form().didSelectNotification("None");
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(row->text("notification"), "None");
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(identifier));
}

// "Recurring Until" keeps Forever through a Done that did not touch it, and an end before the
// date is refused with a warning.
TEST_F(EditFormTest, ForeverStaysAndAnEndBeforeTheDateIsRefused)
{
    auto row = saved(false, "300", "Salary", inDays(-1), "Monthly");
    auto recurring = row->object("recurring");
    open(row);
    EXPECT_EQ(form().detailText(Row::RecurringUntil), "Forever");
    pickDate(Row::RecurringUntil, inDays(-10));
    EXPECT_TRUE(driver.find(entryform::endDateWarningMessage()));
    EXPECT_EQ(form().detailText(Row::RecurringUntil), "Forever");
    EXPECT_TRUE(form().isForever());
    auto ok = driver.tap(base::L("Ok"));
    ASSERT_TRUE(ok.isOk()) << ok.message();
    form().didCommentsEntered("raise");
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(opener->updates, 1);
    EXPECT_EQ(row->object("recurring"), recurring);
    EXPECT_TRUE(recurring->valueForKey("endDate").isNull());
    EXPECT_EQ(row->text("comments"), "raise");
}

// An amount not above zero is refused with a message and the editor stays.
TEST_F(EditFormTest, DoneRefusesAnAmountThatIsNotAboveZero)
{
    auto row = saved(true, "20", "Rent", inDays(-1));
    for (const char* amount : { "0", "-3" }) {
        open(row);
        form().didAmountEntered(base::Decimal::fromString(amount).value());
        ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_TRUE(driver.find(entryform::amountRefusedMessage())) << amount;
        EXPECT_TRUE(isShown());
        EXPECT_EQ(row->decimal("amount"), base::Decimal(20));
        ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
        popup->cancelButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
}

// A leg of a transfer opened as a plain income: a new amount or date used to change that side
// only, so money appeared or vanished, and the form never said where the other side was. The edit
// is refused with the other account named; what does not touch the transfer's amount or time saves.
TEST_F(EditFormTest, OneSideOfATransferKeepsItsAmountAndDate)
{
    auto checking = AccountManager().addAccountWithName("Checking", base::Clock::now(), "USD", 0);
    ASSERT_TRUE(checking);
    const auto when = inDays(-1);
    ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(
        checking, home, base::Decimal(10), "Account Transfer", when, RepeatType::None, std::nullopt, "None", ""));
    auto leg = rows("Income").front();
    ASSERT_EQ(leg->text("category"), "Account Transfer");
    const std::string refused = "This transaction is one side of a transfer with Checking. To change its amount or "
                                "date, delete the transfer and make it again.";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "a new amount", [&] { form().didAmountEntered(base::Decimal(12)); } },
        { "a new date", [&] { pickDate(Row::Date, inDays(-2)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(leg);
        c.change();
        ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_TRUE(driver.find(refused));
        EXPECT_TRUE(isShown());
        EXPECT_EQ(leg->decimal("amount"), base::Decimal(10));
        EXPECT_EQ(leg->date("date"), when);
        ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
        popup->cancelButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
    // The store refuses it too, whoever asks.
    TransactionEdit edit;
    edit.amount = base::Decimal(12);
    edit.category = "Account Transfer";
    edit.date = when;
    EXPECT_FALSE(TransactionEditControl().applyEdit(leg, edit).isOk());
    EXPECT_EQ(leg->decimal("amount"), base::Decimal(10));

    // Comments are the leg's own.
    open(leg);
    form().didCommentsEntered("rent share");
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(isShown());
    EXPECT_EQ(leg->text("comments"), "rent share");
    EXPECT_EQ(leg->decimal("amount"), base::Decimal(10));
}

// A leg of a transfer whose other side cannot be read: the edit used to take that for "no other
// side" and changed this side's amount or date alone. Done now says the transaction could not be
// saved and keeps the form; the store refuses too, and neither side changes.
TEST_F(EditFormTest, AnUnreadOtherSideOfATransferRefusesANewAmountOrDate)
{
    auto checking = AccountManager().addAccountWithName("Checking", base::Clock::now(), "USD", 0);
    ASSERT_TRUE(checking);
    const auto when = inDays(-1);
    ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(
        checking, home, base::Decimal(10), "Account Transfer", when, RepeatType::None, std::nullopt, "None", ""));
    auto leg = rows("Income").front();
    auto otherLeg = rows("Expense").front();
    auto unchanged = [&] {
        EXPECT_EQ(leg->decimal("amount"), base::Decimal(10));
        EXPECT_EQ(leg->date("date"), when);
        EXPECT_EQ(otherLeg->decimal("amount"), base::Decimal(10));
        EXPECT_EQ(otherLeg->date("date"), when);
        EXPECT_FALSE(context->hasChanges());
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "a new amount", [&] { form().didAmountEntered(base::Decimal(12)); } },
        { "a new date", [&] { pickDate(Row::Date, inDays(-2)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(leg);
        c.change();
        context->failFetchesOfForTesting("Expense");
        ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        context->failFetchesOfForTesting("");
        EXPECT_TRUE(driver.find(base::L("The transaction could not be saved. Please try again.")));
        EXPECT_TRUE(isShown());
        EXPECT_EQ(opener->updates, 0);
        unchanged();
        ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
        popup->cancelButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
    TransactionEdit edit;
    edit.amount = base::Decimal(12);
    edit.category = "Account Transfer";
    edit.date = when;
    context->failFetchesOfForTesting("Expense");
    auto status = TransactionEditControl().applyEdit(leg, edit);
    context->failFetchesOfForTesting("");
    EXPECT_FALSE(status.isOk());
    EXPECT_NE(status.message().find("could not be read"), std::string::npos) << status.message();
    unchanged();
}

// Another account in the header offers Done and moves the row there on Done; Delete is passed
// on without touching the row.
TEST_F(EditFormTest, TheHeaderMovesTheRowAndDeleteIsPassedOn)
{
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "EUR", 0);
    auto row = saved(true, "20", "Rent", inDays(-1));
    open(row);
    pickers->nextAccount = home;
    ASSERT_TRUE(driver.tapId("EditHeaderView.account").isOk());
    EXPECT_FALSE(popup->isSaveEnabled()) << "the same account changes nothing";
    pickers->nextAccount = bank;
    ASSERT_TRUE(driver.tapId("EditHeaderView.account").isOk());
    EXPECT_TRUE(popup->isSaveEnabled());
    EXPECT_NE(form().detailText(Row::Amount).find("\u20ac"), std::string::npos);
    EXPECT_EQ(row->object("account"), home) << "nothing moves before Done";
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(row->object("account"), bank);

    open(row);
    ASSERT_TRUE(driver.tapId("EditExpenseTableView.Delete").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(opener->deletes, 1);
    EXPECT_FALSE(isShown());
    EXPECT_FALSE(row->isDeleted());
}

} // namespace

namespace {

// A row whose template carries the reminder: a changed reminder moves the template's repeating
// event to the new alarm; "None" removes that event; the repetition stays as it was.
TEST_F(EditFormTest, ARepeatingRowsReminderLivesInItsTemplate)
{
    auto row = saved(true, "20", "Rent", inDays(-1), "Monthly", "5 minutes before");
    auto recurring = row->object("recurring");
    auto identifier = recurring->text("notification");
    ASSERT_NE(identifier, "None");
    ASSERT_EQ(row->text("notification"), "None") << "a repeating row has no event of its own";

    open(row);
    EXPECT_EQ(form().detailText(Row::Notification), "5 minutes before");
    form().didSelectNotification("1 hour before");
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(row->object("recurring"), recurring);
    EXPECT_EQ(recurring->text("notification"), identifier);
    auto event = VlxEventKit::sharedManager()->getEventWithIdentifier(identifier);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->alarmOffset.value_or(0), -3600);
    EXPECT_TRUE(event->recurrence) << "the event keeps repeating";
    EXPECT_EQ(TransactionEditControl::reminderTextOf(row), "1 hour before");

    open(row);
    form().didSelectNotification("None");
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(recurring->text("notification"), "None");
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(identifier));
    EXPECT_EQ(row->object("recurring"), recurring);
    EXPECT_EQ(recurring->text("recurringType"), "Monthly");

    // A reminder again: the template gets a new repeating event.
    open(row);
    form().didSelectNotification("1 day before");
    ASSERT_TRUE(driver.tapId("EditIncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto made = recurring->text("notification");
    ASSERT_NE(made, "None");
    event = VlxEventKit::sharedManager()->getEventWithIdentifier(made);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->alarmOffset.value_or(0), -86400);
    EXPECT_TRUE(event->recurrence);
    EXPECT_EQ(row->text("notification"), "None");
}

} // namespace

// The Edit Expense and Edit Income popup ignored Enter and Ctrl+S. Both now press its Done (the
// control its bottom bar shows once something changed), as Escape presses its close.
TEST_F(EditFormTest, EnterAndCtrlSSaveTheEditAndEscapeClosesIt)
{
    struct KeysCase {
        const char* name;
        ui::Key key;
        bool control;
        char32_t character;
        int updates; // saves told to the opener
        const char* amount; // the row's amount afterwards
    };
    const KeysCase cases[] = {
        { "Enter", ui::Key::Return, false, 0, 1, "15" },
        { "Ctrl+S", ui::Key::Character, true, U's', 1, "15" },
        { "Ctrl+Enter", ui::Key::Return, true, 0, 1, "15" },
        { "Escape", ui::Key::Escape, false, 0, 0, "20" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = saved(true, "20", "Rent", inDays(-1));
        open(row);
        form().didAmountEntered(base::Decimal(15));
        ASSERT_TRUE(driver.pumpUntilIdle());
        if (c.key == ui::Key::Character)
            driver.pressShortcut(c.character);
        else
            driver.pressKey(c.key, false, c.control);
        driver.advance(1);
        EXPECT_FALSE(isShown());
        EXPECT_EQ(opener->updates, c.updates);
        EXPECT_EQ(row->decimal("amount"), *base::Decimal::fromString(c.amount));
        if (isShown())
            popup->removeFromSuperview();
    }
}

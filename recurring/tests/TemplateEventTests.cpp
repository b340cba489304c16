#include "RecurringTestSupport.h"

namespace {

using recurringtest::at;
using recurringtest::RecurringTest;
using recurringtest::text;

class TemplateEvents : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        account = makeAccount("Cash", 1);
    }

    std::optional<services::CalendarEvent> eventOf(const std::shared_ptr<RecurringTransactions>& recurring)
    {
        return VlxEventKit::sharedManager()->getEventWithIdentifier(recurring->text("notification"));
    }

    std::shared_ptr<AccountRecord> account;
};

TEST_F(TemplateEvents, RebuildKeepsTheAlarmOrFallsBackToTheStart)
{
    auto recurring
        = makeTemplate(account, "Expense", "Bi-Monthly", at(2026, 2, 1, 9), std::nullopt, "10", "2 hours before");
    auto first = eventOf(recurring);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->alarmOffset, -7200.0);
    ASSERT_TRUE(first->recurrence);
    EXPECT_EQ(first->recurrence->daysOfMonth, (std::vector<int> { 1, 15 }));
    EXPECT_EQ(first->notes, "Flat- by Tallibo");

    recurring->setValue("category", "Rent and bills");
    RecurringTransactionsControl().updateEventForRecurringTrans(recurring);
    auto rebuilt = eventOf(recurring);
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt->identifier, first->identifier);
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(first->identifier));
    EXPECT_EQ(rebuilt->alarmOffset, -7200.0);
    EXPECT_EQ(rebuilt->title, "Rent and bills");

    // The user removed the event in the calendar: the new one reminds at the start.
    VlxEventKit::sharedManager()->deleteEventWithIdentifier(rebuilt->identifier, services::EventSpan::FutureEvents);
    RecurringTransactionsControl().updateEventForRecurringTrans(recurring);
    auto fallback = eventOf(recurring);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->alarmOffset, 0.0);
}

// Rebuilding an event used to pass its alarm through a text measured in calendar days from now:
// in London on 25 October 2026 "2 days before" came back as "1 day before", and "1 week before"
// was lost in the week the clocks go back. The offset now stays in seconds.
TEST_F(TemplateEvents, RebuildKeepsTheAlarmOffsetInWeeksWithAClockChange)
{
    base::testing::setTimeZone("Europe/London");
    struct Case {
        const char* reminder;
        base::Date now;
        double offset;
    };
    const Case cases[] = {
        { "2 days before", at(2026, 10, 25, 12), -172800 },
        { "1 week before", at(2026, 10, 28, 12), -604800 },
        { "1 day before", at(2026, 10, 25, 12), -86400 },
        { "1 week before", at(2026, 3, 31, 12), -604800 },
        { "4 hours before", at(2026, 3, 29, 3), -14400 },
    };
    for (const auto& c : cases) {
        base::Clock::set(c.now);
        auto recurring = makeTemplate(account, "Expense", "Weekly", at(2026, 11, 2, 9), std::nullopt, "10", c.reminder);
        ASSERT_TRUE(eventOf(recurring)) << c.reminder;
        EXPECT_EQ(eventOf(recurring)->alarmOffset, c.offset) << c.reminder;
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            RecurringTransactionsControl().updateEventForRecurringTrans(recurring);
            auto event = eventOf(recurring);
            ASSERT_TRUE(event) << c.reminder;
            EXPECT_EQ(event->alarmOffset, c.offset) << c.reminder << " at " << text(c.now);
        }
    }
}

TEST_F(TemplateEvents, ChangingTheReminder)
{
    auto recurring = makeTemplate(account, "Income", "Monthly", at(2026, 2, 1, 9), std::nullopt, "10", "1 hour before");
    auto old = recurring->text("notification");
    RecurringTransactionsControl().updateNotification("1 day before", recurring);
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(old));
    ASSERT_TRUE(eventOf(recurring));
    EXPECT_EQ(eventOf(recurring)->alarmOffset, -86400.0);
    RecurringTransactionsControl().updateNotification("None", recurring);
    EXPECT_EQ(recurring->text("notification"), "None");
    EXPECT_TRUE(calendar->events().empty());
}

TEST_F(TemplateEvents, TemplatesOfAnAccountNewestStartFirst)
{
    makeTemplate(account, "Income", "Monthly", at(2026, 3, 1));
    makeTemplate(account, "Income", "Monthly", at(2026, 5, 1));
    makeTemplate(account, "Expense", "Monthly", at(2026, 4, 1));
    RecurringTransactionsControl control;
    auto incomes = control.getRecurringIncomeForAccount(account);
    ASSERT_EQ(incomes.size(), 2u);
    EXPECT_EQ(incomes[0]->date("startDate"), at(2026, 5, 1));
    EXPECT_EQ(control.getRecurringExpenseForAccount(account).size(), 1u);
    EXPECT_EQ(control.getAllRecurringTransForAccount(account)->size(), 3u);
}

} // namespace

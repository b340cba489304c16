#include <gtest/gtest.h>

#include "platform/services/FakeEventStore.h"

#include "store/ReminderOffsets.h"
#include "store/VlxEventKit.h"

namespace {

class EventKit : public ::testing::Test {
protected:
    void TearDown() override { VlxEventKit::resetForTesting(); }
};

// The fake calls the access completion on the asking thread; this store answers later, as the
// real one does, so the first call cannot see the grant.
class LateAnsweringStore : public services::FakeEventStore {
public:
    void requestAccess(std::function<void(bool granted)> completion) override { pending = std::move(completion); }
    services::CalendarAuthorization authorizationStatus() const override { return status; }
    std::function<void(bool)> pending;
    services::CalendarAuthorization status = services::CalendarAuthorization::NotDetermined;
};

TEST_F(EventKit, ExistsOnceAccessIsGranted)
{
    auto store = std::make_shared<LateAnsweringStore>();
    services::EventStore::setShared(store);
    VlxEventKit::resetForTesting();
    EXPECT_FALSE(VlxEventKit::sharedManager());
    ASSERT_TRUE(store->pending);
    store->pending(true);
    auto eventKit = VlxEventKit::sharedManager();
    ASSERT_TRUE(eventKit);
    EXPECT_EQ(VlxEventKit::sharedManager(), eventKit);
    EXPECT_EQ(eventKit->defaultCalendar(), "fake-calendar");
}

TEST_F(EventKit, RefusedAccessGivesNothing)
{
    services::EventStore::setShared(
        std::make_shared<services::FakeEventStore>(services::FakeEventStore::Answer::Refuse));
    VlxEventKit::resetForTesting();
    EXPECT_FALSE(VlxEventKit::sharedManager());
    EXPECT_FALSE(VlxEventKit::sharedManager());
}

TEST_F(EventKit, SaveFindAndRemove)
{
    auto store = std::make_shared<services::FakeEventStore>();
    services::EventStore::setShared(store);
    VlxEventKit::resetForTesting();
    auto eventKit = VlxEventKit::sharedManager();
    ASSERT_TRUE(eventKit);
    auto event = eventKit->getNewEventForDefaultStore();
    EXPECT_EQ(event.calendarIdentifier, "fake-calendar");
    event.title = "Rent";
    ASSERT_TRUE(eventKit->saveEvent(event, services::EventSpan::ThisEvent));
    ASSERT_FALSE(event.identifier.empty());
    EXPECT_EQ(eventKit->getEventWithIdentifier(event.identifier)->title, "Rent");

    EXPECT_FALSE(eventKit->deleteEventWithIdentifier(""));
    EXPECT_FALSE(eventKit->deleteEventWithIdentifier("no such event"));
    EXPECT_TRUE(eventKit->deleteEventWithIdentifier(event.identifier, services::EventSpan::FutureEvents));
    ASSERT_EQ(store->removals().size(), 1u); // lookups that find nothing never reach the store
    EXPECT_EQ(store->removals()[0].span, services::EventSpan::FutureEvents);
    EXPECT_FALSE(eventKit->getEventWithIdentifier(event.identifier));

    store->setFailsSaves(true);
    auto failing = eventKit->getNewEventForDefaultStore();
    EXPECT_FALSE(eventKit->saveEvent(failing, services::EventSpan::ThisEvent));
}

TEST(ReminderOffsets, TextToSeconds)
{
    struct Case {
        const char* text;
        double seconds;
    };
    const Case cases[] = {
        { "5 minutes before", -300 },
        { "10 minutes before", -600 },
        { "15 minutes before", -900 },
        { "30 minutes before", -1800 },
        { "1 hour before", -3600 },
        { "2 hours before", -7200 },
        { "4 hours before", -14400 },
        { "1 day before", -86400 },
        { "  1 day before", -86400 },
        { "2 days before", -172800 },
        { "1 week before", -604800 },
        { "1 Day before", 0 },
        { "None", 0 },
        { "EVENT-42", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReminderOffsets::durationForNotification(c.text), c.seconds) << "'" << c.text << "'";
}

} // namespace

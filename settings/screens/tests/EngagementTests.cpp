#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include "SettingsFixture.h"
#include "interface/AppSettingManager.h"
#include "settings/AppNotifier.h"
#include "settings/EmailSettingManager.h"
#include "settings/MailChimpController.h"
#include "settings/MailChimpSettingManager.h"
#include "settings/screens/EmailSubscription.h"
#include "settings/screens/EmailSubscriptionView.h"
#include "settings/screens/FirstTimeAppInstall.h"
#include "store/VXDateTimeUtils.h"

namespace {

using Setting = services::ServiceSettings::Setting;

// A stand-in for the newsletter service on 127.0.0.1 that answers "lists/subscribe" as told and
// keeps what it received.
class NewsletterServer {
public:
    NewsletterServer()
    {
        server.Post("/2.0/lists/subscribe.json", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            received.push_back(nlohmann::json::parse(request.body, nullptr, false));
            response.set_content(answer, "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~NewsletterServer()
    {
        server.stop();
        thread.join();
    }
    void configure() const
    {
        services::ServiceSettings::set(Setting::NewsletterApiKey, "0123456789abcdef0123456789abcdef-us9");
        services::ServiceSettings::set(Setting::NewsletterListId, "a1b2c3d4e5");
        services::ServiceSettings::set(Setting::NewsletterUrl, "http://127.0.0.1:" + std::to_string(port) + "/2.0");
    }
    std::size_t requestCount()
    {
        std::lock_guard lock(mutex);
        return received.size();
    }
    nlohmann::json last()
    {
        std::lock_guard lock(mutex);
        return received.empty() ? nlohmann::json() : received.back();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::vector<nlohmann::json> received;
    std::string answer = R"({"email":"ana@example.com","euid":"1","leid":"2"})";
};

class EngagementTest : public SettingsTest {
protected:
    // Pumps the main queue until `done` holds or two seconds have passed.
    bool pumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i) {
            (void)driver.pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    std::shared_ptr<EmailSubscriptionView> showPopup()
    {
        auto popup = std::make_shared<EmailSubscriptionView>(ui::Screen::main().bounds());
        show(std::make_shared<ui::ViewController>());
        window->addSubview(popup);
        EXPECT_TRUE(driver.pumpUntilIdle());
        return popup;
    }

    void typeInto(const char* id, std::string_view text)
    {
        ASSERT_TRUE(driver.tapId(id).isOk()) << id;
        ASSERT_TRUE(driver.typeText(text).isOk()) << id;
    }
};

} // namespace

// The four reminders fall on the 4th, 8th, 12th and 16th day at 15:00 local time whatever the
// launch's hour, also across the change to summer time, and a later launch replaces them.
TEST_F(EngagementTest, RemindersComeEveryFourDaysAtThreeAcrossAClockChange)
{
    base::testing::setTimeZone("Europe/London");
    struct Case {
        base::Date launch;
        std::vector<base::Date> expected;
    };
    std::vector<Case> cases {
        { local(2026, 3, 1, 10),
            { local(2026, 3, 5, 15), local(2026, 3, 9, 15), local(2026, 3, 13, 15), local(2026, 3, 17, 15) } },
        { local(2026, 3, 1, 16),
            { local(2026, 3, 5, 15), local(2026, 3, 9, 15), local(2026, 3, 13, 15), local(2026, 3, 17, 15) } },
        // Summer time starts on 29 March: the later reminders stay at 15:00 on the clock.
        { local(2026, 3, 22, 9),
            { local(2026, 3, 26, 15), local(2026, 3, 30, 15), local(2026, 4, 3, 15), local(2026, 4, 7, 15) } },
    };
    for (const auto& c : cases) {
        base::Clock::set(c.launch);
        AppNotifier().setNotifiers();
        auto pending = services::LocalNotificationCenter::current().pendingNotificationRequests();
        ASSERT_EQ(pending.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pending[i].identifier, AppNotifier::identifier(i + 1));
            EXPECT_EQ(pending[i].fireDate, c.expected[i]) << "reminder " << i + 1;
            EXPECT_EQ(pending[i].content.title, "View");
            EXPECT_EQ(pending[i].content.body,
                "Hi, It has been a week, since you tracked your expenses! Stay on track with Tallibo.");
        }
    }
    // Summer time moved the clock: the third case's last two reminders are an hour nearer in UTC.
    EXPECT_EQ(local(2026, 4, 3, 15).timeIntervalSince1970() - local(2026, 3, 26, 15).timeIntervalSince1970(),
        8 * 86400 - 3600);

    // Another launch two days later: still four, counted from the new day.
    base::Clock::set(local(2026, 3, 24, 18));
    auto other = services::NotificationRequest { "SomethingElse", { "t", "b", "" }, local(2026, 5, 1, 9) };
    ASSERT_TRUE(services::LocalNotificationCenter::current().add(other).isOk());
    AppNotifier().setNotifiers();
    auto pending = services::LocalNotificationCenter::current().pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 5u) << "four reminders and the unrelated request";
    EXPECT_EQ(pending.front().fireDate, local(2026, 3, 28, 15));
}

// Every launch replaced the reminders one by one: five writes of the file, each synced, and the
// same five again at a second launch on the same day, when the file already held the reminders
// it asked for. The four go in with one change of the file, and a file that holds them already is
// not written. Run off the main thread, where each change waits for its write, so that every
// write asked for is counted.
TEST_F(EngagementTest, TheRemindersAreOneWriteAndNoneWhenTheFileHoldsThem)
{
    const auto file = services::LocalNotificationCenter::storeFile();
    std::mutex mutex;
    int written = 0;
    base::AtomicFile::setBeforeRenameForTesting([&](const std::filesystem::path&, const std::filesystem::path& target) {
        std::lock_guard lock(mutex);
        written += target == file ? 1 : 0;
        return base::Status::ok();
    });
    auto launch = [&] {
        std::thread([] { AppNotifier().setNotifiers(); }).join();
        std::lock_guard lock(mutex);
        return std::exchange(written, 0);
    };
    EXPECT_EQ(launch(), 1) << "the first launch";
    base::Clock::set(local(2026, 1, 15, 18));
    EXPECT_EQ(launch(), 0) << "a second launch on the same day";
    base::Clock::set(local(2026, 1, 16, 9));
    EXPECT_EQ(launch(), 1) << "a launch on the next day";
    base::AtomicFile::setBeforeRenameForTesting({});
    EXPECT_EQ(services::LocalNotificationCenter::current().pendingNotificationRequests().size(), 4u);
}

// With no newsletter service configured (a default install) the sign-up form popped up over the
// user's work and then said it could not sign up. Without a service, or with half of one, the
// offer is never made, on any launch.
TEST_F(EngagementTest, NoNewsletterOfferWithoutANewsletterService)
{
    int shown = 0;
    EmailSubscription::setPopupPresenter([&shown] { ++shown; });
    auto install = local(2026, 3, 1, 9);
    AppSettingManager::setAppInstallDate(install);
    FirstTimeAppInstall::setUsageDataArray();
    struct Case {
        const char* name;
        std::optional<std::string> apiKey;
        std::optional<std::string> listId;
    };
    const Case cases[] = {
        { "nothing configured", std::nullopt, std::nullopt },
        { "a key without a list", "0123456789abcdef0123456789abcdef-us9", std::nullopt },
        { "a list without a key", std::nullopt, "a1b2c3d4e5" },
    };
    double day = 0;
    for (const auto& c : cases) {
        services::ServiceSettings::set(Setting::NewsletterApiKey, c.apiKey);
        services::ServiceSettings::set(Setting::NewsletterListId, c.listId);
        for (int launch = 0; launch < 6; ++launch, day += 0.5) {
            base::Clock::set(install.dateByAddingTimeInterval(day * 86400));
            EXPECT_FALSE(EmailSubscription().canShowEmailSubscriptionView()) << c.name << ", day " << day;
            driver.advance(EmailSubscription::kPopupDelaySeconds + 1);
            (void)driver.pumpUntilIdle();
        }
        EXPECT_EQ(shown, 0) << c.name;
    }
}

// The newsletter offer over a simulated timeline of launches: the fifth launch within a week
// offers it; postponing waits for the next reminder date and then the offer does come back.
TEST_F(EngagementTest, NewsletterOfferFollowsTheUsageWindowAndComesBackAfterRemindLater)
{
    services::ServiceSettings::set(Setting::NewsletterApiKey, "0123456789abcdef0123456789abcdef-us9");
    services::ServiceSettings::set(Setting::NewsletterListId, "a1b2c3d4e5");
    int shown = 0;
    EmailSubscription::setPopupPresenter([&shown] { ++shown; });
    auto install = local(2026, 3, 1, 9);
    base::Clock::set(install);
    AppSettingManager::setAppInstallDate(install);
    FirstTimeAppInstall::setUsageDataArray();

    auto launch = [&](double daysAfterInstall) {
        base::Clock::set(install.dateByAddingTimeInterval(daysAfterInstall * 86400));
        bool considered = EmailSubscription().canShowEmailSubscriptionView();
        driver.advance(EmailSubscription::kPopupDelaySeconds + 1);
        (void)driver.pumpUntilIdle();
        return considered;
    };

    // Launches on days 0..3 count up; the fifth (day 4) offers.
    for (double day : { 0.0, 1.0, 2.0, 3.0 })
        launch(day);
    EXPECT_EQ(shown, 0) << "the fourth launch does not offer";
    launch(4);
    EXPECT_EQ(shown, 1) << "the fifth launch within a week offers";

    // Launches spread over eight days: the window restarts and nothing shows.
    for (double day : { 5.0, 7.0, 9.0, 11.0, 13.0 })
        launch(day);
    EXPECT_EQ(shown, 1) << "a window that reaches its seventh day starts again without offering";

    // The user postpones. Nothing before the first reminder date (install + 14 days).
    EmailSettingManager::isRemindLater(true);
    EXPECT_FALSE(launch(13.5));
    EXPECT_EQ(shown, 1);
    // After it, the usage window (restarted on day 11, two launches counted) still decides; the
    // launches it refuses keep the date unused, so the fifth launch of that window does show the
    // offer again.
    for (double day : { 15.0, 15.5, 16.0 })
        EXPECT_TRUE(launch(day)) << day;
    EXPECT_EQ(shown, 1);
    launch(16.5);
    EXPECT_EQ(shown, 2) << "a postponed offer comes back";
    auto records = EmailSettingManager::getUsageDataFireArray();
    ASSERT_TRUE(records);
    EXPECT_TRUE((*records)[0].isShow_) << "the date is used up by the offer shown";
    EXPECT_FALSE((*records)[1].isShow_);
    EXPECT_EQ((*records)[1].shownDate_, install.dateByAddingTimeInterval(28 * 86400));

    // Turned off for good, or subscribed: never again.
    EmailSettingManager::isDontShowAgain(true);
    for (double day : { 30.0, 30.5, 31.0, 31.5, 32.0, 32.5 })
        EXPECT_FALSE(launch(day));
    EmailSettingManager::isDontShowAgain(false);
    EmailSettingManager::isRegistered(true);
    for (double day : { 33.0, 33.5, 34.0, 34.5, 35.0, 35.5 })
        EXPECT_FALSE(launch(day));
    EXPECT_EQ(shown, 2);
}

// Sign-up through the popup against a local newsletter service: the exact request, and the user
// counts as registered only when the service took the address.
TEST_F(EngagementTest, SignUpSendsTheListFieldsAndRegistersOnlyWhenAccepted)
{
    base::Locale::setCurrent(base::Locale("en_US"));
    NewsletterServer service;
    service.configure();

    auto popup = showPopup();
    typeInto("EmailSubscriptionView.name", "Ana 2");
    typeInto("EmailSubscriptionView.email", "ana@example.com");
    ASSERT_TRUE(driver.tapId("EmailSubscriptionView.signUp").isOk());
    ASSERT_TRUE(pumpUntil([] { return EmailSettingManager::isRegistered(); })) << "accepted: registered";
    EXPECT_EQ(popup->superview(), nullptr) << "the popup closed";

    auto request = service.last();
    EXPECT_EQ(request["apikey"], "0123456789abcdef0123456789abcdef-us9");
    EXPECT_EQ(request["id"], "a1b2c3d4e5");
    EXPECT_EQ(request["double_optin"], true) << "the service confirms the address first";
    EXPECT_EQ(request["update_existing"], true);
    EXPECT_EQ(request["email"]["email"], "ana@example.com");
    auto fields = request["merge_vars"];
    EXPECT_EQ(fields["FNAME"], "Ana 2");
    EXPECT_EQ(fields["MMERGE2"], "Yes");
    EXPECT_EQ(fields["MMERGE3"], "2026-01-15 " + VXDateTimeUtils().logStringFromDate(base::Clock::now()).substr(11));
    EXPECT_EQ(fields["MMERGE4"], "") << "nothing fills the app version";
    EXPECT_FALSE(fields["MMERGE5"].get<std::string>().empty());
    EXPECT_EQ(fields["MMERGE7"], "United States");
    EXPECT_EQ(MailChimpSettingManager::getMailChimpData()->email_, "ana@example.com");

    // Refused by the service, and unreachable: not registered, so the offer can come again.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        base::Status::Kind kind;
    };
    std::vector<Case> failures {
        { "refused", [&] { service.answer = R"({"status":"error","code":-100,"name":"ValidationError"})"; },
            base::Status::Kind::Refused },
        { "unreachable", [&] { services::ServiceSettings::set(Setting::NewsletterUrl, "http://127.0.0.1:1/2.0"); },
            base::Status::Kind::Unavailable },
    };
    for (const auto& failure : failures) {
        EmailSettingManager::isRegistered(false);
        failure.arrange();
        auto before = service.requestCount();
        int answers = 0;
        MailChimpData data;
        data.email_ = "bo@example.com";
        MailChimpController::instance().registerMailChimp(data, [&](const base::Status& subscribed) {
            EXPECT_FALSE(subscribed) << failure.what;
            EXPECT_EQ(int(subscribed.kind()), int(failure.kind)) << failure.what << ": " << subscribed.message();
            ++answers;
        });
        ASSERT_TRUE(pumpUntil([&] { return answers == 1; })) << failure.what;
        EXPECT_FALSE(EmailSettingManager::isRegistered()) << failure.what;
        if (std::string(failure.what) == "refused") {
            EXPECT_EQ(service.requestCount(), before + 1);
        }
    }
}

// Without a configured service the popup says so and stays, and nothing is sent or stored.
TEST_F(EngagementTest, SignUpWithoutAConfiguredServiceSaysSoAndStays)
{
    NewsletterServer service;
    services::ServiceSettings::set(Setting::NewsletterUrl, "http://127.0.0.1:" + std::to_string(service.port) + "/2.0");
    auto popup = showPopup();
    typeInto("EmailSubscriptionView.email", "ana@example.com");
    ASSERT_TRUE(driver.tapId("EmailSubscriptionView.signUp").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_NE(driver.find("The newsletter service is not configured, so you cannot sign up from here."), nullptr);
    EXPECT_EQ(popup->superview(), window.get()) << "the popup stays with what was typed";
    EXPECT_EQ(popup->emailTextField()->text(), "ana@example.com");
    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_FALSE(EmailSettingManager::isRegistered());
    EXPECT_FALSE(MailChimpSettingManager::getMailChimpData());
    ASSERT_TRUE(driver.tap("Ok").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
}

// The name refuses punctuation with a warning and takes letters, digits and spaces; a bad e-mail
// keeps the popup open with its label shown.
TEST_F(EngagementTest, PopupChecksTheNameAndTheAddress)
{
    auto popup = showPopup();
    typeInto("EmailSubscriptionView.name", "Jo 7");
    EXPECT_EQ(popup->nameTextField()->text(), "Jo 7");
    EXPECT_EQ(driver.find("Only Alphabets are allowed in the text"), nullptr);
    for (const char* refused : { ",", ".", "@", "'" }) {
        ASSERT_TRUE(driver.typeText(refused).isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(popup->nameTextField()->text(), "Jo 7") << refused;
        ASSERT_NE(driver.find("Only Alphabets are allowed in the text"), nullptr) << refused;
        ASSERT_TRUE(driver.tap("Ok").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
    typeInto("EmailSubscriptionView.email", "ana@example");
    ASSERT_TRUE(driver.tapId("EmailSubscriptionView.signUp").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(popup->emailErrorLabel()->isHidden());
    EXPECT_EQ(popup->superview(), window.get());

    // "Remind me later" closes and postpones; the next popup's "Don't show again" turns it off.
    ASSERT_TRUE(driver.tapId("EmailSubscriptionView.remindLater").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(popup->superview(), nullptr);
    EXPECT_TRUE(EmailSettingManager::isRemindLater());
    auto second = std::make_shared<EmailSubscriptionView>(ui::Screen::main().bounds());
    window->addSubview(second);
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(driver.tapId("EmailSubscriptionView.dontShowAgain").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(EmailSettingManager::isDontShowAgain());
}

// A registered user's launches refresh the last-seen date at most once every four whole days.
TEST_F(EngagementTest, LastSeenRefreshWaitsFourDaysFromTheFirstCheck)
{
    NewsletterServer service;
    service.configure();
    MailChimpData stored;
    stored.email_ = "ana@example.com";
    stored.email_subscription_ = "Yes";
    MailChimpSettingManager::setMailChimpData(stored);
    auto start = base::Clock::now();

    MailChimpController::instance().update_last_seen_date(); // stores the date, sends nothing
    base::Clock::set(start.dateByAddingTimeInterval(3.9 * 86400));
    MailChimpController::instance().update_last_seen_date();
    (void)driver.pumpUntilIdle();
    EXPECT_EQ(service.requestCount(), 0u);

    base::Clock::set(start.dateByAddingTimeInterval(4 * 86400));
    MailChimpController::instance().update_last_seen_date();
    ASSERT_TRUE(pumpUntil([&] { return service.requestCount() == 1; }));
    EXPECT_EQ(service.last()["merge_vars"]["MMERGE3"], VXDateTimeUtils().logStringFromDate(base::Clock::now()));
    EXPECT_EQ(MailChimpSettingManager::getMailChimpData()->last_seen_date_,
        VXDateTimeUtils().logStringFromDate(base::Clock::now()));
}

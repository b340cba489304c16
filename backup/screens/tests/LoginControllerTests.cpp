#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/services/SignInClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/RunLoop.h"

#include "backup/screens/SignInWarningView.h"
#include "backup/screens/tests/CloudBackupTestSupport.h"
#include "interface/AppSettingManager.h"

namespace {

using cloudtest::Answers;

// Holds the sign-in of the given number (counted from this object's making) on its own thread, as
// it starts, until release() or the end of the object. The thread shares what it waits on, so it
// may wake after the object is gone.
class HeldSignIn {
public:
    explicit HeldSignIn(int number)
    {
        services::SignInClient::setSignInThreadHookForTesting([gate = gate_, number](int started) {
            if (started != number)
                return;
            std::unique_lock lock(gate->mutex);
            gate->released.wait(lock, [&] { return gate->isReleased; });
        });
    }
    ~HeldSignIn()
    {
        release();
        services::SignInClient::setSignInThreadHookForTesting({});
    }
    void release()
    {
        std::lock_guard lock(gate_->mutex);
        gate_->isReleased = true;
        gate_->released.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable released;
        bool isReleased = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

class LoginControllerTest : public cloudtest::CloudBackupTest {
protected:
    // A sign-in stored by an earlier run (the access token of this run is forgotten).
    void signInEarlier()
    {
        signIn();
        LoginController::instance().reset();
    }

    // Waits until the sign-in client's background work has answered a silent sign-in without an
    // earlier one: the answer then waits for the warning, which is due after its delay.
    void settleBackground()
    {
        const auto warningDue = base::Clock::now().dateByAddingTimeInterval(LoginController::kWarningDelaySeconds);
        ASSERT_TRUE(waitFor([&] {
            auto deadline = ui::RunLoop::main().nextDeadline();
            return deadline && std::abs(deadline->timeIntervalSinceDate(warningDue)) < 1e-3;
        })) << "the silent sign-in was never answered";
    }

    // Lets the warning's delay pass.
    void passWarningDelay()
    {
        driver.advance(LoginController::kWarningDelaySeconds + 0.5);
        driver.pumpUntilIdle();
    }
};

// Every sign-in request is answered exactly once, whatever road it takes.
TEST_F(LoginControllerTest, EveryRequestIsAnsweredOnce)
{
    // A stored sign-in comes back silently.
    signInEarlier();
    Answers silent;
    LoginController::instance().signInSilentlyWithCompletion(silent.completion());
    ASSERT_TRUE(waitFor([&] { return !silent.values.empty(); }));
    passWarningDelay();
    EXPECT_EQ(silent.values, std::vector<bool> { true });
    EXPECT_TRUE(LoginController::instance().isGoogleSignedIn());

    // Two browser sign-ins asked for in a row: the second takes the place of the first, which is
    // answered false; the second by its outcome. The first one's thread is held until the second
    // waits for the browser: a sign-in that made itself the pending one only once its own thread
    // ran then cancelled the later one, and the user's latest sign-in was answered false (by
    // thread timing that happened in about one run in six; held, it happens every time).
    fake::Browser browser(fake::Browser::Answers::OnApproval);
    HeldSignIn held(1);
    Answers first;
    Answers second;
    LoginController::instance().signInWithCompletion(first.completion());
    LoginController::instance().signInWithCompletion(second.completion());
    ASSERT_TRUE(waitFor([&] { return browser.pagesOpened() == 1; })) << "the second sign-in never opened its page";
    held.release();
    // Released, the first one gives way to the second, or takes its place; only then does the
    // browser answer.
    ASSERT_TRUE(waitFor([&] { return !first.values.empty() || !second.values.empty(); }));
    browser.approve();
    ASSERT_TRUE(waitFor([&] { return !first.values.empty() && !second.values.empty(); }));
    passWarningDelay();
    EXPECT_EQ(first.values, std::vector<bool> { false });
    EXPECT_EQ(second.values, std::vector<bool> { true }) << "the first sign-in cancelled the one asked for after it";
}

// A sign-in abandoned in the browser refused every new one until its five minutes were up. The
// new one cancels it and goes through; the abandoned request is answered false.
TEST_F(LoginControllerTest, ANewSignInReplacesOneAbandonedInTheBrowser)
{
    std::vector<std::string> pages;
    services::UrlOpener::setLauncher([&](const std::vector<std::string>& arguments) {
        pages.push_back(arguments.back()); // the user closes the page without answering
        return base::Status::ok();
    });
    Answers abandoned;
    LoginController::instance().signInWithCompletion(abandoned.completion());
    ASSERT_TRUE(waitFor([&] { return !pages.empty(); }));
    EXPECT_TRUE(LoginController::instance().isSigningIn());

    Answers again;
    {
        fake::Browser browser;
        LoginController::instance().signInWithCompletion(again.completion());
        ASSERT_TRUE(waitFor([&] { return !abandoned.values.empty() && !again.values.empty(); }));
    }
    services::UrlOpener::setLauncher({});
    EXPECT_EQ(abandoned.values, std::vector<bool> { false });
    EXPECT_EQ(again.values, std::vector<bool> { true });
    EXPECT_TRUE(LoginController::instance().isGoogleSignedIn());
    EXPECT_FALSE(LoginController::instance().isSigningIn());
}

// Without a client id the sign-in returned to the signed-out view and said nothing. It says that
// this installation has no cloud sign-in and where that is explained, and opens no browser.
TEST_F(LoginControllerTest, SignInWithoutAClientIdSaysWhatIsMissingAndWhere)
{
    services::ServiceSettings::set(services::ServiceSettings::Setting::SignInClientId, "");
    int pages = 0;
    services::UrlOpener::setLauncher([&](const std::vector<std::string>&) {
        ++pages;
        return base::Status::ok();
    });
    Answers answer;
    LoginController::instance().signInWithCompletion(answer.completion());
    driver.pumpUntilIdle();
    services::UrlOpener::setLauncher({});
    EXPECT_EQ(answer.values, std::vector<bool> { false });
    ASSERT_EQ(answer.statuses.size(), 1u);
    EXPECT_EQ(int(answer.statuses[0].kind()), int(base::Status::Kind::Unavailable)) << answer.statuses[0].message();
    EXPECT_EQ(pages, 0);
    const auto tree = driver.dumpTree();
    // The message once named setting names, the settings file's path and an environment variable,
    // and told a user who never signed in to "sign in again". It says what is missing and where
    // the README explains it, and nothing of the machinery.
    EXPECT_NE(tree.find("Sign-in Not Set Up"), std::string::npos) << tree;
    EXPECT_TRUE(driver.find("This installation of Tallibo has no cloud sign-in, so nothing can be uploaded to the "
                            "cloud. The README that comes with Tallibo explains how to set one up."))
        << tree;
    for (const std::string& machinery : { std::string("servicesSignIn"), std::string("TALLIBO_"),
             base::Paths::preferences().string(), std::string("standard.json"), std::string("again") })
        EXPECT_EQ(tree.find(machinery), std::string::npos) << machinery << "\n" << tree;
    EXPECT_TRUE(driver.snapshot("sign-in-without-client-id.png").isOk());
    ASSERT_TRUE(driver.tap("Ok").isOk());

    // With a client id there is nothing to say.
    cloud.configureSettings();
    EXPECT_EQ(LoginController::signInSetupProblem(), "");
}

// No earlier sign-in: five seconds later the warning invites to sign in, and the request is
// answered when it ends; never more than five warnings until a sign-in succeeds.
TEST_F(LoginControllerTest, TheWarningAnswersTheSilentSignInWhenItEnds)
{
    for (std::int64_t shown = 0; shown < LoginController::kMaxWarnings; ++shown) {
        Answers silent;
        LoginController::instance().signInSilentlyWithCompletion(silent.completion());
        settleBackground();
        EXPECT_TRUE(silent.values.empty()) << "no answer before the warning";
        passWarningDelay();
        ASSERT_TRUE(driver.find(SignInWarningView::messageText())) << shown;
        ASSERT_TRUE(driver.tap("Not Now").isOk());
        driver.advance(1);
        driver.pumpUntilIdle();
        EXPECT_EQ(silent.values, std::vector<bool> { false }) << shown;
        ASSERT_EQ(silent.statuses.size(), 1u) << shown;
        EXPECT_EQ(int(silent.statuses[0].kind()), int(base::Status::Kind::Refused)) << "the user declined";
        EXPECT_EQ(AppSettingManager::getCanShowNotSigningWarning(), shown + 1);
    }
    Answers sixth;
    LoginController::instance().signInSilentlyWithCompletion(sixth.completion());
    settleBackground();
    passWarningDelay();
    EXPECT_FALSE(driver.find(SignInWarningView::messageText())) << "five warnings were enough";
    EXPECT_EQ(sixth.values, std::vector<bool> { false });

    // Signing in from the warning answers with its outcome and starts the count again.
    AppSettingManager::setCanShowNotSigningWarning(2);
    Answers chosen;
    LoginController::instance().signInSilentlyWithCompletion(chosen.completion());
    settleBackground();
    passWarningDelay();
    fake::Browser browser;
    ASSERT_TRUE(driver.tap("Sign In").isOk());
    ASSERT_TRUE(waitFor([&] { return !chosen.values.empty(); }));
    passWarningDelay();
    EXPECT_EQ(chosen.values, std::vector<bool> { true });
    EXPECT_EQ(AppSettingManager::getCanShowNotSigningWarning(), 0);
    EXPECT_TRUE(LoginController::instance().isGoogleSignedIn());
}

// Without a configured sign-in nobody is invited to one that cannot work.
TEST_F(LoginControllerTest, NoWarningWithoutAConfiguredSignIn)
{
    services::ServiceSettings::set(services::ServiceSettings::Setting::SignInClientId, "");
    Answers silent;
    LoginController::instance().signInSilentlyWithCompletion(silent.completion());
    ASSERT_TRUE(waitFor([&] { return !silent.values.empty(); }));
    passWarningDelay();
    EXPECT_EQ(silent.values, std::vector<bool> { false });
    EXPECT_FALSE(driver.findId(SignInWarningView::kIdentifier));
}

// Sign-out asks first; Cancel keeps the sign-in.
TEST_F(LoginControllerTest, SignOutAsksFirst)
{
    signIn();
    Answers kept;
    LoginController::instance().signOutWithCompletion(kept.completion());
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.find("Do you want to signout of cloud services? You will no longer be able to sync lists or "
                            "backup data to the cloud."));
    ASSERT_TRUE(driver.tap("Cancel").isOk());
    driver.advance(1);
    driver.pumpUntilIdle();
    EXPECT_EQ(kept.values, std::vector<bool> { false });
    EXPECT_TRUE(LoginController::instance().isGoogleSignedIn());
    EXPECT_TRUE(cloud.revokedTokens().empty());
}

} // namespace

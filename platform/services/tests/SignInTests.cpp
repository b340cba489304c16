#include <atomic>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"
#include "platform/services/DriveClient.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SignInClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/detail/Files.h"

#include "FakeCloud.h"

namespace {

using services::DriveClient;
using services::DriveFileList;
using services::DriveResult;
using services::HttpClient;
using services::HttpRequest;
using services::ServiceSettings;
using services::SignInClient;
using services::SignInErrorCode;
using services::SignInOutcome;
using services::UrlOpener;

class SignIn : public ::testing::Test {
protected:
    void SetUp() override { cloud.configureSettings(); }
    void TearDown() override
    {
        ServiceSettings::reset();
        // Nothing secret may reach any log file, whatever the test did.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base::Paths::logs())) {
            auto text = services::detail::readFile(entry.path(), services::detail::kMaxListFile).value_or("");
            for (const auto& secret : cloud.issuedSecrets())
                EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << entry.path();
        }
    }

    fake::Cloud cloud;
};

} // namespace

TEST_F(SignIn, FullFlowRestoreAndSignOut)
{
    SignInClient client;
    EXPECT_FALSE(client.hasPreviousSignIn());
    {
        fake::Browser browser;
        auto outcome = client.signInAndWait("ana@example.com");
        ASSERT_FALSE(outcome.error) << outcome.error->message;
        ASSERT_TRUE(outcome.user);
        EXPECT_EQ(outcome.user->email, "ana@example.com");
        EXPECT_EQ(outcome.user->name, "Ana Lima");
        EXPECT_EQ(client.currentUser(), outcome.user);
        ASSERT_EQ(browser.opened.size(), 1u);
        EXPECT_EQ(browser.opened[0].size(), 2u);
        EXPECT_EQ(browser.opened[0][0], "xdg-open");
    }
    auto request = cloud.lastAuthorizationParameters();
    EXPECT_EQ(request["client_id"], fake::Cloud::kClientId);
    EXPECT_EQ(request["code_challenge_method"], "S256");
    EXPECT_EQ(request["login_hint"], "ana@example.com");
    EXPECT_NE(request["scope"].find(SignInClient::kDriveFileScope), std::string::npos);
    EXPECT_TRUE(request["redirect_uri"].starts_with("http://127.0.0.1:")) << request["redirect_uri"];
    EXPECT_GE(request["state"].size(), 32u);

    // The stored sign-in is private to the user and holds no access token.
    struct stat info { };
    ASSERT_EQ(::stat(SignInClient::tokenFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    auto stored = services::detail::readFile(SignInClient::tokenFile(), services::detail::kMaxListFile).value_or("");
    EXPECT_EQ(stored.find("access-token"), std::string::npos);

    // A later run restores silently from the refresh token.
    SignInClient later;
    EXPECT_TRUE(later.hasPreviousSignIn());
    auto restored = later.restorePreviousSignInAndWait();
    ASSERT_FALSE(restored.error) << restored.error->message;
    EXPECT_EQ(restored.user->email, "ana@example.com");

    // The authorizer renews an expired access token by itself.
    HttpRequest profile;
    profile.url = cloud.address() + "/userinfo";
    base::Clock::advance(2 * 3600);
    int before = cloud.tokenRequests();
    ASSERT_TRUE(restored.user->authorizer->authorize(profile));
    EXPECT_EQ(cloud.tokenRequests(), before + 1);
    EXPECT_TRUE(HttpClient::perform(profile).status);

    // Signing out revokes the refresh token and forgets it; a restore then finds nothing.
    ASSERT_TRUE(later.signOutAndWait());
    EXPECT_FALSE(later.currentUser());
    EXPECT_FALSE(std::filesystem::exists(SignInClient::tokenFile()));
    ASSERT_EQ(cloud.revokedTokens().size(), 1u);
    EXPECT_TRUE(cloud.revokedTokens()[0].starts_with("refresh-token-"));
    auto afterSignOut = later.restorePreviousSignInAndWait();
    ASSERT_TRUE(afterSignOut.error);
    EXPECT_EQ(afterSignOut.error->code, SignInErrorCode::NoPreviousSignIn);
}

TEST_F(SignIn, AnswersThatMustNotSignIn)
{
    struct Case {
        const char* name;
        bool forgesState;
        bool deniesAccess;
        SignInErrorCode expected;
    } cases[] = {
        { "an answer with another state is refused", true, false, SignInErrorCode::Failed },
        { "the user refuses in the browser", false, true, SignInErrorCode::Cancelled },
    };
    for (const auto& c : cases) {
        cloud.setForgesState(c.forgesState);
        cloud.setDeniesAccess(c.deniesAccess);
        SignInClient client;
        int tokenRequests = cloud.tokenRequests();
        {
            fake::Browser browser;
            auto outcome = client.signInAndWait("");
            ASSERT_TRUE(outcome.error) << c.name;
            EXPECT_EQ(outcome.error->code, c.expected) << c.name;
            EXPECT_FALSE(outcome.user) << c.name;
        }
        EXPECT_EQ(cloud.tokenRequests(), tokenRequests) << c.name << ": no code may be exchanged";
        EXPECT_FALSE(client.currentUser()) << c.name;
        EXPECT_FALSE(client.hasPreviousSignIn()) << c.name;
    }
}

TEST_F(SignIn, BrowserThatNeverAnswersOrCancelEndsTheWait)
{
    std::atomic<int> pagesOpened = 0;
    UrlOpener::setLauncher([&](const std::vector<std::string>&) {
        ++pagesOpened;
        pagesOpened.notify_all();
        return base::Status::ok();
    });
    SignInClient client;
    client.setBrowserTimeout(0.3);
    auto outcome = client.signInAndWait("");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, SignInErrorCode::Cancelled);

    // The cancel comes once the sign-in has opened its page and waits for the browser.
    client.setBrowserTimeout(60);
    std::thread canceller([&] {
        pagesOpened.wait(1);
        client.cancelSignIn();
    });
    auto started = std::chrono::steady_clock::now();
    outcome = client.signInAndWait("");
    canceller.join();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, SignInErrorCode::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    UrlOpener::setLauncher({});
}

TEST_F(SignIn, RestoreDistinguishesRevokedFromUnreachable)
{
    SignInClient client;
    EXPECT_EQ(client.restorePreviousSignInAndWait().error->code, SignInErrorCode::NoPreviousSignIn);

    // A refresh token the service no longer knows is forgotten.
    ASSERT_TRUE(
        base::AtomicFile::write(SignInClient::tokenFile(), R"({"refresh_token":"revoked-elsewhere","email":"a@b.c"})"));
    auto outcome = client.restorePreviousSignInAndWait();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, SignInErrorCode::NoPreviousSignIn);
    EXPECT_FALSE(client.hasPreviousSignIn());

    // An unreachable service is a failure for now; the stored sign-in stays for next time.
    ASSERT_TRUE(base::AtomicFile::write(SignInClient::tokenFile(), R"({"refresh_token":"kept","email":"a@b.c"})"));
    ServiceSettings::set(ServiceSettings::Setting::SignInTokenUrl, "http://127.0.0.1:1/token");
    outcome = client.restorePreviousSignInAndWait();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, SignInErrorCode::Failed);
    EXPECT_TRUE(client.hasPreviousSignIn());
}

TEST_F(SignIn, NoClientIdMeansNoBrowser)
{
    ServiceSettings::set(ServiceSettings::Setting::SignInClientId, "");
    int opened = 0;
    UrlOpener::setLauncher([&](const std::vector<std::string>&) {
        ++opened;
        return base::Status::ok();
    });
    SignInClient client;
    auto outcome = client.signInAndWait("");
    UrlOpener::setLauncher({});
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, SignInErrorCode::Failed);
    EXPECT_EQ(opened, 0);
}

TEST_F(SignIn, AsyncFormsAnswerOnTheMainQueue)
{
    // Pumps the main queue until `done`, as the app's run loop would.
    auto pumpUntil = [](const bool& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            base::Dispatch::main().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done;
    };
    SignInClient client;
    fake::Browser browser;
    bool signedIn = false;
    std::thread::id answeredOn;
    client.signIn("", [&](SignInOutcome outcome) {
        signedIn = outcome.user != nullptr;
        answeredOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(pumpUntil(signedIn));
    EXPECT_EQ(answeredOn, std::this_thread::get_id());

    DriveClient drive;
    drive.setAuthorizer(client.currentUser()->authorizer);
    bool listed = false;
    drive.listFiles("trashed = false", [&](DriveResult<DriveFileList> result) { listed = result.status.isOk(); });
    ASSERT_TRUE(pumpUntil(listed));

    bool signedOut = false;
    client.signOut([&](base::Status status) { signedOut = status.isOk(); });
    ASSERT_TRUE(pumpUntil(signedOut));
    EXPECT_FALSE(client.hasPreviousSignIn());
}

// The stored sign-in was read whole, whatever its size. A file past the bound of a sign-in record
// is not read at all: there is no earlier sign-in to restore, and the service is not asked.
TEST_F(SignIn, StoredSignInPastItsBoundIsNotRead)
{
    SignInClient client;
    const std::string padding(services::detail::kMaxRecordFile, 'n');
    ASSERT_TRUE(base::AtomicFile::write(SignInClient::tokenFile(),
        R"({"refresh_token": "stored-token", "email": "ana@example.com", "name": ")" + padding + "\"}"));
    EXPECT_FALSE(client.hasPreviousSignIn());
    auto outcome = client.restorePreviousSignInAndWait();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, SignInErrorCode::NoPreviousSignIn);
    EXPECT_EQ(cloud.tokenRequests(), 0);

    // The same record within the bound is a sign-in to restore.
    ASSERT_TRUE(base::AtomicFile::write(
        SignInClient::tokenFile(), R"({"refresh_token": "stored-token", "email": "ana@example.com", "name": "Ana"})"));
    EXPECT_TRUE(client.hasPreviousSignIn());
}

// A service that rotates refresh tokens forgets the old one at each renewal; the stored sign-in
// kept the old token, so the next start found the sign-in refused. The rotated token is kept.
TEST_F(SignIn, RotatedRefreshTokenIsKept)
{
    SignInClient client;
    {
        fake::Browser browser;
        ASSERT_TRUE(client.signInAndWait("").user);
    }
    cloud.setRotatesRefreshTokens(true);
    auto authorizer = client.currentUser()->authorizer;
    const auto first = authorizer->refreshToken();
    ASSERT_TRUE(authorizer->refresh());
    ASSERT_NE(authorizer->refreshToken(), first) << "the service rotated the token";
    auto stored = services::detail::readFile(SignInClient::tokenFile(), services::detail::kMaxRecordFile).value_or("");
    EXPECT_NE(stored.find(authorizer->refreshToken()), std::string::npos);
    EXPECT_NE(stored.find("ana@example.com"), std::string::npos) << "the profile is kept with it";

    // A later run restores with the rotated token, and keeps the one the restore rotates in turn.
    SignInClient later;
    auto restored = later.restorePreviousSignInAndWait();
    ASSERT_TRUE(restored.user) << restored.error->message;
    SignInClient third;
    EXPECT_TRUE(third.restorePreviousSignInAndWait().user);
}

// A sign-in abandoned in the browser kept waiting for its answer, and the next one could not take
// its place. A new sign-in cancels the one still waiting, which reports Cancelled at once, and
// goes through itself.
TEST_F(SignIn, ANewSignInCancelsTheOneLeftInTheBrowser)
{
    std::atomic<int> pagesOpened = 0;
    UrlOpener::setLauncher([&](const std::vector<std::string>&) {
        ++pagesOpened; // the user closes the page without answering
        return base::Status::ok();
    });
    SignInClient client;
    client.setBrowserTimeout(20);
    SignInOutcome abandoned;
    std::chrono::steady_clock::time_point abandonedEnded;
    std::thread first([&] {
        abandoned = client.signInAndWait("");
        abandonedEnded = std::chrono::steady_clock::now();
    });
    for (int turn = 0; turn < 2000 && pagesOpened == 0; ++turn)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(pagesOpened, 1);

    const auto secondStarted = std::chrono::steady_clock::now();
    SignInOutcome second;
    {
        fake::Browser browser;
        second = client.signInAndWait("");
    }
    first.join();
    UrlOpener::setLauncher({});
    ASSERT_TRUE(second.user) << second.error->message;
    ASSERT_TRUE(abandoned.error);
    EXPECT_EQ(abandoned.error->code, SignInErrorCode::Cancelled);
    EXPECT_LT(abandonedEnded - secondStarted, std::chrono::seconds(5)) << "the abandoned sign-in stopped waiting";
    EXPECT_EQ(client.currentUser(), second.user);
}

#include <thread>

#include <gtest/gtest.h>

#include "platform/services/DriveClient.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SignInClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/detail/Files.h"
#include "platform/services/detail/OAuth.h"

#include "FakeCloud.h"

namespace {

using services::DriveClient;
using services::DriveFile;
using services::HttpClient;
using services::HttpRedirects;
using services::HttpRequest;
using services::OAuthAuthorizer;
using services::ServiceSettings;
using services::SignInClient;
using services::SignInOutcome;
using services::SignInUser;
using services::urlEncode;

class Drive : public ::testing::Test {
protected:
    void SetUp() override
    {
        cloud.configureSettings();
        // An account whose refresh token the server does not know: nothing can be authorized.
        user = std::make_shared<SignInUser>();
        user->authorizer = std::make_shared<OAuthAuthorizer>("", base::Date(0), "unknown");
        drive.setAuthorizer(user->authorizer);
    }
    void TearDown() override { ServiceSettings::reset(); }

    std::string names(const std::vector<DriveFile>& files)
    {
        std::string text;
        for (const auto& file : files)
            text += (text.empty() ? "" : ", ") + file.name;
        return text;
    }

    fake::Cloud cloud;
    std::shared_ptr<SignInUser> user;
    DriveClient drive;
};

} // namespace

TEST(DriveQuery, EscapesBackslashAndQuote)
{
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        { "TalliboBackup", "TalliboBackup" },
        { "Ana's backups", "Ana\\'s backups" },
        { "back\\slash", "back\\\\slash" },
        { "\\'", "\\\\\\'" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveClient::escapeQueryText(c.text), c.escaped) << c.text;
}

TEST(HttpBodies, UrlEncodingAndForms)
{
    EXPECT_EQ(urlEncode("a b&c=d/é'~"), "a%20b%26c%3Dd%2F%C3%A9%27~");
    HttpRequest request;
    request.setFormBody({ { "q", "name = 'x'" }, { "empty", "" } });
    EXPECT_EQ(request.body, "q=name%20%3D%20%27x%27&empty=");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
}

TEST_F(Drive, UnauthorizedDriveRequestsFailUntilSignedIn)
{
    DriveClient anonymous;
    auto signedOut = anonymous.listFilesAndWait("trashed = false");
    EXPECT_FALSE(signedOut.status);
    EXPECT_EQ(int(signedOut.status.kind()), int(base::Status::Kind::Refused)) << signedOut.status.message();
    // The authorizer's refresh token is unknown to the server: the request cannot be authorized.
    auto result = drive.listFilesAndWait("trashed = false");
    EXPECT_FALSE(result.status);
}

class SignedInDrive : public Drive {
protected:
    void SetUp() override
    {
        Drive::SetUp();
        // Signs in through the whole flow, as the user would.
        SignInOutcome outcome;
        {
            fake::Browser browser;
            SignInClient client;
            outcome = client.signInAndWait("");
        }
        ASSERT_FALSE(outcome.error) << outcome.error->message;
        user = outcome.user;
        drive.setAuthorizer(user->authorizer);
    }
};

TEST_F(SignedInDrive, FolderUploadListDownloadDelete)
{
    // 1. The backup folder does not exist yet, so it is created in the root.
    std::string folderQuery = "name = 'TalliboBackup' and mimeType = '" + std::string(DriveClient::kFolderMimeType)
        + "' and trashed = false and 'root' in parents";
    auto found = drive.listAllFilesAndWait(folderQuery);
    ASSERT_TRUE(found.status) << found.status.message();
    EXPECT_TRUE(found.value.empty());
    auto folder = drive.createFolderAndWait("TalliboBackup");
    ASSERT_TRUE(folder.status) << folder.status.message();
    EXPECT_EQ(folder.value.mimeType, DriveClient::kFolderMimeType);
    EXPECT_EQ(names(drive.listAllFilesAndWait(folderQuery).value), "TalliboBackup");

    // 2. Three uploads with bytes that are not text: the listing pages two at a time.
    std::string archive("PK\x03\x04\x00\xff\r\n--not-a-boundary\r\n", 26);
    for (const char* name : { "TalliboBackup 01-Jan-2026 10:00.tbk", "TalliboBackup 08-Jan-2026 10:00.tbk",
             "TalliboBackup 15-Jan-2026 10:00.tbk" }) {
        auto uploaded = drive.uploadFileAndWait(name, "application/tallibobackup", folder.value.identifier, archive);
        ASSERT_TRUE(uploaded.status) << uploaded.status.message();
        EXPECT_EQ(uploaded.value.parents, std::vector<std::string> { folder.value.identifier });
    }
    auto inFolder = "'" + DriveClient::escapeQueryText(folder.value.identifier) + "' in parents and trashed = false";
    auto firstPage = drive.listFilesAndWait(inFolder);
    ASSERT_TRUE(firstPage.status);
    EXPECT_EQ(firstPage.value.files.size(), 2u);
    EXPECT_FALSE(firstPage.value.nextPageToken.empty());
    auto all = drive.listAllFilesAndWait(inFolder);
    ASSERT_TRUE(all.status);
    EXPECT_EQ(names(all.value),
        "TalliboBackup 01-Jan-2026 10:00.tbk, TalliboBackup 08-Jan-2026 10:00.tbk, "
        "TalliboBackup 15-Jan-2026 10:00.tbk");
    EXPECT_EQ(all.value[0].mimeType, "application/tallibobackup");

    // 3. Download gives the bytes back intact; delete removes exactly that file.
    auto content = drive.downloadFileAndWait(all.value[1].identifier);
    ASSERT_TRUE(content.status);
    EXPECT_EQ(content.value, archive);
    ASSERT_TRUE(drive.deleteFileAndWait(all.value[0].identifier));
    EXPECT_EQ(names(drive.listAllFilesAndWait(inFolder).value),
        "TalliboBackup 08-Jan-2026 10:00.tbk, TalliboBackup 15-Jan-2026 10:00.tbk");
    auto secondDelete = drive.deleteFileAndWait(all.value[0].identifier);
    EXPECT_FALSE(secondDelete) << "a second delete finds nothing";
    EXPECT_EQ(int(secondDelete.kind()), int(base::Status::Kind::NotFound)) << secondDelete.message();
    auto missing = drive.downloadFileAndWait("no-such-file");
    EXPECT_FALSE(missing.status);
    EXPECT_EQ(int(missing.status.kind()), int(base::Status::Kind::NotFound)) << missing.status.message();
}

TEST_F(SignedInDrive, QueryWithAQuoteReachesTheServerIntact)
{
    cloud.addFile({ "", "Ana's backup", "text/csv", "root", "a,b", "" });
    cloud.addFile({ "", "Anas backup", "text/csv", "root", "c,d", "" });
    auto query = "name = '" + DriveClient::escapeQueryText("Ana's backup") + "' and trashed = false";
    auto result = drive.listAllFilesAndWait(query);
    ASSERT_TRUE(result.status) << result.status.message();
    EXPECT_EQ(names(result.value), "Ana's backup");
    EXPECT_EQ(cloud.lastQuery(), "name = 'Ana\\'s backup' and trashed = false");
}

TEST_F(SignedInDrive, RefusedAccessTokenIsRenewedOnce)
{
    cloud.expireAccessTokens();
    auto result = drive.listFilesAndWait("trashed = false");
    EXPECT_TRUE(result.status) << result.status.message();
}

TEST_F(SignedInDrive, HttpErrorsAndTimeoutsAreErrors)
{
    HttpRequest broken;
    broken.url = cloud.address() + "/broken";
    auto answer = HttpClient::perform(broken);
    EXPECT_FALSE(answer.status);
    EXPECT_EQ(int(answer.status.kind()), int(base::Status::Kind::Unavailable)) << "a service that cannot serve now";
    EXPECT_EQ(answer.response.statusCode, 503);
    EXPECT_EQ(answer.response.body, "down for maintenance");

    HttpRequest slow;
    slow.url = cloud.address() + "/slow";
    slow.timeout = 0.3;
    auto late = HttpClient::perform(slow);
    EXPECT_FALSE(late.status);
    EXPECT_NE(late.status.message().find("timed out"), std::string::npos) << late.status.message();
    EXPECT_EQ(int(late.status.kind()), int(base::Status::Kind::Unavailable));

    HttpRequest nobody;
    nobody.url = "http://127.0.0.1:1/";
    auto unreached = HttpClient::perform(nobody);
    EXPECT_FALSE(unreached.status);
    EXPECT_EQ(int(unreached.status.kind()), int(base::Status::Kind::Unavailable)) << unreached.status.message();

    // The drive reports the same failures as errors, retries or not.
    drive.setTimeout(0.3);
    ServiceSettings::set(ServiceSettings::Setting::DriveUrl, cloud.address() + "/broken");
    EXPECT_FALSE(drive.listFilesAndWait("trashed = false").status);
    drive.setRetriesFailedRequests(true);
    EXPECT_FALSE(drive.downloadFileAndWait("x").status);
    ServiceSettings::set(ServiceSettings::Setting::DriveUrl, "http://127.0.0.1:1");
    EXPECT_FALSE(drive.deleteFileAndWait("x"));
}

TEST(HttpClient, RefusesSchemesOtherThanHttp)
{
    for (const char* url : { "file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/" }) {
        HttpRequest request;
        request.url = url;
        EXPECT_FALSE(HttpClient::perform(request).status) << url;
    }
}

// Redirects were followed to anything, https to plain http included, and token requests followed
// them with the code and the client secret in their body. A redirect is followed only to https,
// and a token request follows none: what is not followed is the answer (a 302), and nothing
// reaches the place it points to.
TEST_F(Drive, RedirectsLeadOnlyToHttpsAndTokenRequestsFollowNone)
{
    const std::string landing = cloud.address() + "/landing";
    const std::string tlsLanding
        = "https://127.0.0.1:" + cloud.address().substr(cloud.address().rfind(':') + 1) + "/landing";
    auto moved = [&](const std::string& to) { return cloud.address() + "/moved?to=" + urlEncode(to); };
    enum class Outcome { Landed, Refused, TriedTls, Answered302 };
    struct Case {
        const char* name;
        std::string method;
        std::string url;
        HttpRedirects redirects;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        { "plain request without a redirect", "GET", landing, HttpRedirects::ToHttpsOnly, Outcome::Landed },
        { "redirect to http", "GET", moved(landing), HttpRedirects::ToHttpsOnly, Outcome::Refused },
        { "upload redirected to http", "POST", moved(landing), HttpRedirects::ToHttpsOnly, Outcome::Refused },
        { "redirect to https", "GET", moved(tlsLanding), HttpRedirects::ToHttpsOnly, Outcome::TriedTls },
        { "no redirects, to http", "POST", moved(landing), HttpRedirects::None, Outcome::Answered302 },
        { "no redirects, to https", "POST", moved(tlsLanding), HttpRedirects::None, Outcome::Answered302 },
    };
    for (const auto& c : cases) {
        const int landingsBefore = cloud.landings();
        HttpRequest request;
        request.method = c.method;
        request.url = c.url;
        request.redirects = c.redirects;
        request.timeout = 10;
        auto result = HttpClient::perform(request);
        EXPECT_EQ(cloud.landings() - landingsBefore, c.outcome == Outcome::Landed ? 1 : 0) << c.name;
        EXPECT_EQ(result.status.isOk(), c.outcome == Outcome::Landed) << c.name << ": " << result.status.message();
        switch (c.outcome) {
        case Outcome::Landed:
            break;
        case Outcome::Refused: // the redirect was not taken: the answer is the 302 itself or a refusal
            EXPECT_EQ(result.status.message().find("SSL"), std::string::npos)
                << c.name << ": " << result.status.message();
            break;
        case Outcome::TriedTls: // followed over TLS, which the plain test server cannot speak
            EXPECT_NE(result.status.message().find("SSL"), std::string::npos)
                << c.name << ": " << result.status.message();
            break;
        case Outcome::Answered302:
            EXPECT_EQ(result.response.statusCode, 302) << c.name;
            EXPECT_NE(result.status.message().find("HTTP 302"), std::string::npos) << c.name;
            break;
        }
    }

    // The token request of the sign-in follows no redirect, wherever it points.
    for (const auto& to : { landing, tlsLanding }) {
        ServiceSettings::set(ServiceSettings::Setting::SignInTokenUrl, moved(to));
        const int landingsBefore = cloud.landings();
        auto answer
            = services::detail::requestToken({ { "grant_type", "refresh_token" }, { "refresh_token", "a-token" } });
        EXPECT_FALSE(answer.status) << to;
        EXPECT_EQ(answer.statusCode, 302) << to;
        EXPECT_EQ(cloud.landings(), landingsBefore) << to;
    }
}

// Listed files carry the time the drive made them; a time in another form is no time at all.
TEST_F(SignedInDrive, FilesCarryTheirCreationTime)
{
    const struct {
        const char* written;
        std::optional<double> read;
    } cases[] = {
        { "2026-01-15T12:00:00.000Z", 1768478400 },
        { "2026-01-15T12:00:00.250Z", 1768478400.25 },
        { "2026-01-15T12:00:00Z", 1768478400 },
        { "2026-01-15T12:00:00+01:00", std::nullopt },
        { "2026-13-15T12:00:00Z", std::nullopt },
        { "yesterday", std::nullopt },
    };
    int n = 0;
    for (const auto& c : cases)
        cloud.addFile({ "", "timed-" + std::to_string(n++), "text/plain", "root", "", c.written });
    auto listed = drive.listAllFilesAndWait("'root' in parents");
    ASSERT_TRUE(listed.status.isOk()) << listed.status.message();
    ASSERT_EQ(listed.value.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& file = listed.value[i];
        EXPECT_EQ(file.createdTime.has_value(), cases[i].read.has_value()) << cases[i].written;
        if (file.createdTime && cases[i].read) {
            EXPECT_DOUBLE_EQ(file.createdTime->timeIntervalSince1970(), *cases[i].read) << cases[i].written;
        }
    }
    // A new upload is told its time by the drive.
    auto uploaded = drive.uploadFileAndWait("new.txt", "text/plain", "root", "x");
    ASSERT_TRUE(uploaded.status.isOk());
    EXPECT_TRUE(uploaded.value.createdTime);
}

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalAuthentication.h"
#include "platform/services/NewsletterClient.h"
#include "platform/services/Reachability.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SoundPlayer.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/detail/Files.h"

namespace {

using services::Analytics;
using services::FakeLAContext;
using services::LAContext;
using services::LAError;
using services::LAPolicy;
using services::NewsletterClient;
using services::Reachability;
using services::ServiceSettings;
using services::SoundPlayer;
using services::UrlOpener;

// A local web server for one test, on a free port of 127.0.0.1.
class LocalServer {
public:
    LocalServer()
    {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer()
    {
        server.stop();
        thread.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port); }

    httplib::Server server;
    std::thread thread;
    int port = 0;
};

// An 8-bit mono WAV of a square wave, a second long unless said otherwise.
void writeWav(const std::filesystem::path& file, std::size_t samplesAt8000 = 8000)
{
    std::string samples(samplesAt8000, '\0');
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<char>((i / 20) % 2 ? 0xC0 : 0x40);
    auto u32 = [](uint32_t v) { return std::string { char(v), char(v >> 8), char(v >> 16), char(v >> 24) }; };
    auto u16 = [](uint16_t v) { return std::string { char(v), char(v >> 8) }; };
    std::string wav = "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000)
        + u16(1) + u16(8) + "data" + u32(samples.size()) + samples;
    std::ofstream(file, std::ios::binary) << wav;
}

// The threads of this program that SDL runs for an open audio device.
int audioThreads()
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name.starts_with("SDLAudio");
    }
    return count;
}

// Whether `done` holds within `bound` seconds of real time, while nothing else runs here.
template <typename Done> bool waitUntil(const Done& done, double bound)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// Runs the main queue as the clock moves on, a tenth of a second at a time, until `done` holds or
// `bound` seconds have passed in real time (the audio thread plays in real time).
template <typename Done> bool runMainQueueUntil(const Done& done, double bound)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        base::Clock::advance(0.1);
        base::Dispatch::main().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

} // namespace

TEST(UrlOpener, HandsWebAddressesToTheDesktopAsOneArgument)
{
    std::vector<std::vector<std::string>> launched;
    UrlOpener::setLauncher([&](const std::vector<std::string>& arguments) {
        launched.push_back(arguments);
        return base::Status::ok();
    });
    EXPECT_TRUE(UrlOpener::open("https://example.com/a b;rm -rf ~"));
    EXPECT_TRUE(UrlOpener::open("mailto:ana@example.com"));
    EXPECT_TRUE(UrlOpener::open("HTTPS://Example.com/?q=a;rm -rf ~&x=$(id)")) << "schemes are case-insensitive";
    ServiceSettings::set(ServiceSettings::Setting::ShareUrl, "https://share.example/sharer.php");
    EXPECT_TRUE(UrlOpener::shareLink("https://tallibo.example/app?x=1&y=2"));
    for (const char* refused : { "--help", "file:///etc/passwd", "FILE:///etc/passwd", "javascript:alert(1)", "tallibo",
             "https://", "https://a\nb", "https://a\x01b", "https://a\x7f", "mailto:", "/usr/bin/xterm", "" })
        EXPECT_FALSE(UrlOpener::open(refused)) << refused;
    UrlOpener::setLauncher({});
    ServiceSettings::reset();

    ASSERT_EQ(launched.size(), 4u);
    EXPECT_EQ(launched[0], (std::vector<std::string> { "xdg-open", "https://example.com/a b;rm -rf ~" }));
    EXPECT_EQ(launched[1], (std::vector<std::string> { "xdg-open", "mailto:ana@example.com" }));
    EXPECT_EQ(launched[2], (std::vector<std::string> { "xdg-open", "HTTPS://Example.com/?q=a;rm -rf ~&x=$(id)" }));
    EXPECT_EQ(launched[3][1], "https://share.example/sharer.php?u=https%3A%2F%2Ftallibo.example%2Fapp%3Fx%3D1%26y%3D2");
}

TEST(Analytics, EventsAreJsonLinesInTheLogsFolder)
{
    Analytics::logEvent("AddExpense");
    Analytics::logEvent("Report \"Pie\"\n");
    auto text = services::detail::readFile(Analytics::logFile(), services::detail::kMaxListFile);
    ASSERT_TRUE(text);
    EXPECT_EQ(Analytics::logFile().parent_path(), base::Paths::logs());
    std::istringstream lines(*text);
    std::vector<std::string> events;
    for (std::string line; std::getline(lines, line);) {
        auto json = nlohmann::json::parse(line);
        events.push_back(json["event"]);
        EXPECT_EQ(json["time"], base::testing::kTestEpoch);
    }
    EXPECT_EQ(events, (std::vector<std::string> { "AddExpense", "Report \"Pie\"\n" }));
}

TEST(LocalAuthentication, RealContextHasNoBiometryAndFakeAnswersAsTold)
{
    auto real = LAContext::make();
    std::optional<LAError> error;
    EXPECT_FALSE(real->canEvaluatePolicy(LAPolicy::DeviceOwnerAuthenticationWithBiometrics, &error));
    EXPECT_EQ(error, LAError::BiometryNotAvailable);

    struct Case {
        FakeLAContext::Answer answer;
        std::optional<LAError> unavailable;
        bool success;
        std::optional<LAError> error;
    } cases[] = {
        { FakeLAContext::Answer::Success, std::nullopt, true, std::nullopt },
        { FakeLAContext::Answer::Failure, std::nullopt, false, LAError::AuthenticationFailed },
        { FakeLAContext::Answer::Cancel, std::nullopt, false, LAError::UserCancel },
        { FakeLAContext::Answer::Fallback, std::nullopt, false, LAError::UserFallback },
        { FakeLAContext::Answer::Lockout, std::nullopt, false, LAError::BiometryLockout },
        { FakeLAContext::Answer::Success, LAError::BiometryNotEnrolled, false, LAError::BiometryNotEnrolled },
    };
    for (const auto& c : cases) {
        LAContext::setFactory([&] { return std::make_shared<FakeLAContext>(c.answer, c.unavailable); });
        auto context = LAContext::make();
        std::optional<LAError> reason;
        EXPECT_EQ(
            context->canEvaluatePolicy(LAPolicy::DeviceOwnerAuthenticationWithBiometrics, &reason), !c.unavailable);
        EXPECT_EQ(reason, c.unavailable);
        std::optional<bool> success;
        std::optional<LAError> replyError;
        context->evaluatePolicy(
            LAPolicy::DeviceOwnerAuthenticationWithBiometrics, "Unlock", [&](bool ok, std::optional<LAError> e) {
                success = ok;
                replyError = e;
            });
        EXPECT_FALSE(success) << "the reply comes on the main queue";
        base::Dispatch::main().runUntilIdle();
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(replyError, c.error);
    }
    LAContext::setFactory({});
}

TEST(Newsletter, SubscribesWithKeyInTheBodyAndReadsTheAnswer)
{
    LocalServer local;
    nlohmann::json received;
    std::string answer = R"({"email":"ana@example.com","euid":"1","leid":"2"})";
    local.server.Post("/2.0/lists/subscribe.json", [&](const httplib::Request& request, httplib::Response& response) {
        received = nlohmann::json::parse(request.body);
        response.set_content(answer, "application/json");
    });
    using S = ServiceSettings::Setting;
    ServiceSettings::set(S::NewsletterApiKey, "0123456789abcdef0123456789abcdef-us9");
    ServiceSettings::set(S::NewsletterListId, "a1b2c3d4e5");
    ServiceSettings::set(S::NewsletterUrl, local.address() + "/2.0");

    std::map<std::string, std::string> fields { { "FNAME", "" }, { "MMERGE2", "Yes" }, { "MMERGE4", "" } };
    ASSERT_TRUE(NewsletterClient::subscribeAndWait("ana@example.com", fields));
    EXPECT_EQ(received["apikey"], "0123456789abcdef0123456789abcdef-us9");
    EXPECT_EQ(received["id"], "a1b2c3d4e5");
    EXPECT_EQ(received["email"]["email"], "ana@example.com");
    EXPECT_EQ(received["merge_vars"]["FNAME"], "");
    EXPECT_EQ(received["merge_vars"]["MMERGE2"], "Yes");
    EXPECT_EQ(received["double_optin"], false);
    EXPECT_EQ(received["update_existing"], true);

    answer = R"({"status":"error","code":214,"name":"List_AlreadySubscribed"})";
    EXPECT_FALSE(NewsletterClient::subscribeAndWait("ana@example.com", fields)) << "no \"email\" text: not subscribed";
    EXPECT_FALSE(NewsletterClient::subscribeAndWait("", fields));

    // Without a configured address the data centre names the host, so it must be a plain word.
    ServiceSettings::set(S::NewsletterUrl, std::nullopt);
    ServiceSettings::set(S::NewsletterApiKey, "0123456789abcdef0123456789abcdef-127.0.0.1:1/x?");
    auto refused = NewsletterClient::callAndWait("lists/subscribe", "{}");
    EXPECT_FALSE(refused.status);
    EXPECT_EQ(refused.status.message().find("0123456789abcdef"), std::string::npos) << "the key is never in a message";
    ServiceSettings::set(S::NewsletterApiKey, "");
    EXPECT_FALSE(NewsletterClient::callAndWait("lists/subscribe", "{}").status);
    ServiceSettings::reset();
}

TEST(Reachability, AnsweringAndSilentHosts)
{
    LocalServer local;
    EXPECT_TRUE(Reachability::isReachable("127.0.0.1", local.port, 2));
    int closedPort = local.port;
    {
        LocalServer other; // a port that was free a moment ago and is closed again
        closedPort = other.port;
    }
    EXPECT_FALSE(Reachability::isReachable("127.0.0.1", closedPort, 1));
    EXPECT_FALSE(Reachability::isReachable("", 80));
    EXPECT_FALSE(Reachability::isReachable("127.0.0.1", 70000));
}

TEST(SoundPlayer, PlaysWavFilesAndStaysSilentOtherwise)
{
    base::Paths::setEnvironment("SDL_AUDIODRIVER", "dummy");
    auto click = base::Paths::home() / "click.wav";
    writeWav(click);
    SoundPlayer player;
    EXPECT_TRUE(player.play(click, 0.5f));
    EXPECT_EQ(player.loadedFile(), click);
    EXPECT_TRUE(player.play(click, 0.5f)) << "replayed from memory";

    EXPECT_FALSE(player.play(base::Paths::home() / "iCloudSync.mp3"));
    EXPECT_TRUE(player.loadedFile().empty()) << "a failed load leaves no sound, so the next play tries again";
    std::ofstream(base::Paths::home() / "broken.wav") << "RIFF....WAVEjunk";
    EXPECT_FALSE(player.play(base::Paths::home() / "broken.wav"));
    EXPECT_TRUE(player.play(click, 2.0f)) << "volume is clamped";
    base::Paths::setEnvironment("SDL_AUDIODRIVER", "");
}

// A sound left the audio device open for the rest of the session, and SDL's audio thread woke for
// every buffer with nothing to play: some 2 % of a core for as long as the app ran. The device
// closes a moment after the last sound has ended, and the next sound opens it again.
TEST(SoundPlayer, NoAudioThreadRunsOnceTheSoundsHaveEnded)
{
    base::Paths::setEnvironment("SDL_AUDIODRIVER", "dummy");
    auto click = base::Paths::home() / "click.wav";
    writeWav(click, 400); // 50 ms
    {
        SoundPlayer player;
        for (int round = 1; round <= 2; ++round) {
            ASSERT_TRUE(player.play(click)) << "round " << round;
            EXPECT_TRUE(waitUntil([] { return audioThreads() == 1; }, 10)) << "round " << round << ": the sound plays";
            EXPECT_TRUE(runMainQueueUntil([] { return audioThreads() == 0; }, 10))
                << "round " << round << ": the audio thread still runs after the sound";
        }
        // A sound played again before the first has ended keeps the device open for the second.
        ASSERT_TRUE(player.play(click));
        ASSERT_TRUE(player.play(click));
        // The audio thread is named a moment after it starts: until it is seen, "none" proves nothing.
        EXPECT_TRUE(waitUntil([] { return audioThreads() == 1; }, 10)) << "two sounds play";
        EXPECT_TRUE(runMainQueueUntil([] { return audioThreads() == 0; }, 10));
    }
    base::Paths::setEnvironment("SDL_AUDIODRIVER", "");
}

TEST(SoundPlayer, NoAudioDeviceMeansSilence)
{
    base::Paths::setEnvironment("SDL_AUDIODRIVER", "no-such-driver");
    auto click = base::Paths::home() / "click.wav";
    writeWav(click);
    SoundPlayer player;
    EXPECT_FALSE(player.play(click));
    // The device is not tried again for every sound, even once one could be had: one log line.
    base::Paths::setEnvironment("SDL_AUDIODRIVER", "dummy");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(player.play(click));
    base::Paths::setEnvironment("SDL_AUDIODRIVER", "");
    std::ifstream logFile(base::Paths::logs() / std::string(base::Log::fileName()));
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    std::size_t lines = 0;
    for (auto at = log.find("Sounds are off"); at != std::string::npos; at = log.find("Sounds are off", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
}

#include "platform/base/testing/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Locale.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/TimeZone.h"
#include "platform/base/detail/BuildFolders.h"

namespace base::testing {

namespace {

    std::vector<std::function<void()>>& setUps()
    {
        static std::vector<std::function<void()>> list;
        return list;
    }

    std::filesystem::path gHome;

    class FreshEnvironment : public ::testing::EmptyTestEventListener {
        void OnTestStart(const ::testing::TestInfo&) override
        {
            auto base = std::filesystem::temp_directory_path() / "tallibo-tests";
            std::filesystem::create_directories(base);
            std::string pattern = (base / "home-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                std::abort();
            gHome = pattern;
            setHome(gHome);
            setTimeZone("UTC");
            Locale::setCurrent(Locale("en_US"));
            Clock::set(Date(kTestEpoch));
            Dispatch::main().discardAllForTesting();
            for (auto& setUp : setUps())
                setUp();
        }

        void OnTestEnd(const ::testing::TestInfo& info) override
        {
            // The settings a test asked to write land in its own home, never in the next test's.
            constexpr auto kLongestWrite = std::chrono::seconds(60);
            if (!Defaults::waitForWrites(kLongestWrite))
                std::fprintf(stderr, "Settings were still being written %lld s after the test\n",
                    static_cast<long long>(kLongestWrite.count()));
            std::error_code error;
            if (info.result() && info.result()->Passed() && Paths::environment("TALLIBO_KEEP_HOME").empty())
                std::filesystem::remove_all(gHome, error);
        }
    };

} // namespace

bool addPerTestSetUp(std::function<void()> setUp)
{
    setUps().push_back(std::move(setUp));
    return true;
}

void installTestEnvironment()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEnvironment);
    // Tests read what the screens trace in the log, as the real-window tests do (TALLIBO_LOG=trace).
    Log::setTracing(true);
}

std::filesystem::path testHome()
{
    return gHome;
}

void setHome(const std::filesystem::path& folder)
{
    constexpr auto kLongestWrite = std::chrono::seconds(60);
    if (!Defaults::waitForWrites(kLongestWrite))
        std::fprintf(stderr, "Settings were still being written %lld s before the home moved\n",
            static_cast<long long>(kLongestWrite.count()));
    Paths::setEnvironment("TALLIBO_HOME", folder.string());
}

std::filesystem::path sourceFolder()
{
    return detail::checkoutFolder();
}

std::filesystem::path snapshotFolder()
{
    auto root = Paths::environment("TALLIBO_TEST_BINARY_DIR");
    std::filesystem::path folder = root.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(root);
    folder /= "snapshots";
    std::filesystem::create_directories(folder);
    return folder;
}

void setTimeZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
    // Calendars and date formatters follow ICU's default zone, which reads TZ only once.
    base::TimeZone::setDevice(zone);
}

} // namespace base::testing

#include <chrono>
#include <cstdio>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "backup/RestoreBackedUpData.h"
#include "backup/tests/BackupTestSupport.h"

namespace {

using backuptest::dump;
using backuptest::kDay;
using backuptest::kNow;

class RestoreKillTest : public backuptest::LiveStoreTest { };

// A restore killed at any moment (a crash, the power) leaves the live store as it was or with the
// whole backup merged, never a part of it.
TEST_F(RestoreKillTest, KilledRestoreLeavesAllOrNothing)
{
    // The live store, and a backup of another device that shares one account and adds rows,
    // templates and accounts.
    auto home = account(*context, "Home", "H");
    for (int i = 0; i < 200; ++i)
        transaction(*context, "Expense", home, "1.25", "Food", kNow - i * kDay, "live" + std::to_string(i));
    ASSERT_TRUE(context->save().isOk());
    const auto otherPath = base::Paths::home() / "other" / "PurseApp.sqlite";
    {
        auto other = backuptest::openStore(otherPath);
        auto shared = account(*other, "Home", "H");
        auto trip = account(*other, "home", "T");
        for (int i = 0; i < 3000; ++i)
            transaction(*other, i % 2 ? "Income" : "Expense", i % 3 ? shared : trip, "2.5", "Other", kNow - i * 3600,
                "other" + std::to_string(i));
        for (const char* id : { "H", "T" }) {
            auto order = other->insertNewObject("AccountOrderRecord");
            order->setValue("accountId", id);
            order->setValue("index", 1);
            order->setValue("modifiedDate", "1700000000");
        }
        ASSERT_TRUE(other->save().isOk());
        StoreContext::set(other);
        base::Status error;
        ASSERT_TRUE(RestoreBackedUpData::instance().generateBackupZipData(error)) << error.message();
        StoreContext::set(context);
    }
    const auto archive = base::Paths::home() / "other.tbk";
    std::filesystem::rename(base::Paths::documents() / RestoreBackedUpData::kArchiveName, archive);

    // The live store at rest, as a file to start every round from, and the two allowed outcomes.
    StoreContext::set(nullptr);
    context.reset();
    home.reset();
    const auto pristine = base::Paths::home() / "pristine.sqlite";
    std::filesystem::copy_file(livePath, pristine);
    auto reset = [&] {
        for (const char* suffix : { "-wal", "-shm" })
            std::filesystem::remove(livePath.string() + suffix);
        std::filesystem::copy_file(pristine, livePath, std::filesystem::copy_options::overwrite_existing);
    };
    auto dumpLive = [&] {
        auto live = backuptest::openStore(livePath);
        return live ? dump(*live) : std::string();
    };
    const std::string before = dumpLive();
    auto restoreInChild = [&]() -> pid_t {
        pid_t child = fork();
        if (child == 0) {
            auto live = backuptest::openStore(livePath);
            StoreContext::set(live);
            auto status = RestoreBackedUpData::instance().restore(archive);
            _exit(status.isOk() ? 0 : 1);
        }
        return child;
    };

    // One whole restore, to know the outcome and how long it takes.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = restoreInChild();
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto duration = std::chrono::steady_clock::now() - start;
    const std::string after = dumpLive();
    ASSERT_NE(after, before);
    ASSERT_NE(after.find("Other"), std::string::npos);

    std::mt19937 random(20260115);
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
    int untouched = 0, merged = 0;
    for (int round = 0; round < 12; ++round) {
        reset();
        child = restoreInChild();
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ASSERT_TRUE(data::Store::checkFile(livePath, *PurseAppModel::model()).isOk()) << "round " << round;
        const std::string found = dumpLive();
        EXPECT_TRUE(found == before || found == after) << "round " << round << " left a part of the merge";
        (found == before ? untouched : merged) += 1;
    }
    std::printf("killed restores: %d left the store as it was, %d found it merged\n", untouched, merged);
}

} // namespace

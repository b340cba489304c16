#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "backup/RestoreBackedUpData.h"
#include "backup/tests/BackupTestSupport.h"

namespace {

class RestoreProgressTest : public backuptest::LiveStoreTest { };

// The merge tells how far it is as it goes: from the start, never backwards, through its rows,
// and done (1) only once everything is saved.
TEST_F(RestoreProgressTest, TheMergeTellsItsProgressInOrder)
{
    auto trip = account(*context, "Trip", "trip-id");
    for (int i = 0; i < 2500; ++i)
        transaction(*context, "Expense", trip, "1.5", "Food", 1700000000 + i, std::to_string(1700000000 + i));
    ASSERT_TRUE(context->save().isOk());
    base::Status error;
    ASSERT_TRUE(RestoreBackedUpData::instance().generateBackupZipData(error)) << error.message();
    const auto archive = base::Paths::home() / "Trip.tbk";
    std::filesystem::rename(base::Paths::documents() / RestoreBackedUpData::kArchiveName, archive);
    context->deleteObject(trip);
    for (const auto& row : context->executeFetchEx(data::FetchRequest { "Expense" }, error))
        context->deleteObject(row);
    ASSERT_TRUE(context->save().isOk());

    auto unpacked = RestoreBackedUpData::instance().unzipFileFor(archive, error);
    ASSERT_TRUE(unpacked) << error.message();
    std::vector<double> told;
    std::optional<bool> unsavedWhenDone;
    auto status = RestoreBackedUpData::instance().merge(*unpacked, nullptr, [&](double done) {
        told.push_back(done);
        if (done == 1)
            unsavedWhenDone = context->hasChanges();
    });
    ASSERT_TRUE(status.isOk()) << status.message();
    ASSERT_GE(told.size(), 5u) << "the 2500 rows are told in steps";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GE(told.front(), 0);
    EXPECT_LT(told.front(), 0.1);
    EXPECT_EQ(told.back(), 1);
    EXPECT_EQ(std::count(told.begin(), told.end(), 1.0), 1);
    EXPECT_EQ(unsavedWhenDone, false) << "done is told once the rows are saved";
    EXPECT_EQ(context->executeFetchEx(data::FetchRequest { "Expense" }, error).size(), 2500u);
    // Within the rows: between the steps before them and the save.
    EXPECT_GT(std::count_if(told.begin(), told.end(), [](double done) { return done > 0.2 && done < 0.7; }), 2);
}

} // namespace

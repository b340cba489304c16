#include <chrono>

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Defaults.h"
#include "platform/base/Locale.h"
#include "platform/base/Paths.h"
#include "platform/base/TimeZone.h"
#include "platform/base/testing/TestEnvironment.h"

#include "backup/BackupSettings.h"
#include "backup/CloudBackupSettingManager.h"
#include "backup/CloudBackupUtils.h"

namespace {

base::Date utc(int year, int month, int day, int hour, int minute)
{
    return base::Calendar(base::TimeZone::utc()).date(year, month, day, hour, minute);
}

TEST(BackupSettings, FreshInstallDefaults)
{
    EXPECT_EQ(CloudBackupSettingManager::backupDay(), 1);
    EXPECT_TRUE(CloudBackupUtils::isFirstTimeBackup());
    EXPECT_EQ(CloudBackupUtils::getLastSuccessfulBackupDate(1), std::nullopt);
    EXPECT_EQ(CloudBackupSettingManager::getFolderId(), std::nullopt);
    EXPECT_EQ(BackupSettings::backupDay(), 1);
    // The reminder switch starts on, and that answer is stored, not only returned.
    EXPECT_EQ(BackupSettings::canShowBackupAlert(), "true");
    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(30)));
    base::Defaults other(base::Paths::preferences() / "standard.json");
    EXPECT_EQ(other.stringForKey("kCanShowBackupAlert"), "true");
}

TEST(BackupSettings, ValuesAreWrittenToTheFileAtOnce)
{
    CloudBackupSettingManager::setFolderId("folder-1");
    CloudBackupSettingManager::setBackupDay(CloudBackupSettingManager::kMonthly);
    CloudBackupSettingManager::setLastSuccessfulBackup("05-Mar-2024 03:40");
    CloudBackupSettingManager::setLastSuccessfulBackupDate(base::Date(1709609400));
    BackupSettings::canShowBackupAlert("false");
    BackupSettings::setBackupDay(0); // read as weekly

    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(30)));
    base::Defaults file(base::Paths::preferences() / "standard.json");
    EXPECT_EQ(file.stringForKey("gDriveFolderId"), "folder-1");
    EXPECT_EQ(file.integerForKey("kBackupDay"), 2);
    EXPECT_EQ(file.stringForKey("kLastSuccessfulBackupTime"), "05-Mar-2024 03:40");
    EXPECT_EQ(file.dateForKey("kLastSuccessfulBackupDate"), base::Date(1709609400));
    EXPECT_EQ(file.stringForKey("kCanShowBackupAlert"), "false");
    EXPECT_EQ(BackupSettings::canShowBackupAlert(), "false");
    EXPECT_EQ(BackupSettings::getFolderId(), "folder-1"); // the same key as the Drive backup's
    EXPECT_EQ(BackupSettings::backupDay(), 1);
    EXPECT_FALSE(CloudBackupUtils::isFirstTimeBackup());
}

TEST(BackupSettings, FileNameDatesFollowTheLocalWallClockOnATwentyFourHourClockInEveryLanguage)
{
    base::testing::setTimeZone("Europe/Berlin");
    // 15:40 in Berlin in winter.
    base::Clock::set(utc(2024, 3, 5, 14, 40));
    const auto shifted = CloudBackupUtils::getCurrentDate();
    EXPECT_EQ(shifted, utc(2024, 3, 5, 15, 40));
    for (const char* language : { "en_US", "de_DE", "fr_FR" }) {
        base::Locale::setCurrent(base::Locale(language));
        const std::string name = "TalliboBackup " + CloudBackupUtils::dateFormatter(shifted) + ".tbk";
        EXPECT_EQ(name, "TalliboBackup 05-Mar-2024 15:40.tbk") << language;
        EXPECT_EQ(CloudBackupUtils::getDateFromFile(name), utc(2024, 3, 5, 15, 40)) << language;
        // A backup of the morning and one of the afternoon no longer share a name.
        EXPECT_EQ(CloudBackupUtils::dateFormatter(utc(2024, 3, 5, 3, 40)), "05-Mar-2024 03:40") << language;
        EXPECT_EQ(CloudBackupUtils::dateFormatter(utc(2024, 3, 5, 0, 30)), "05-Mar-2024 00:30") << language;
    }
    base::Locale::setCurrent(base::Locale("en_US"));
}

// Names written by earlier versions (12-hour without a day period, months in the device's
// language) still read, as the morning hour.
TEST(BackupSettings, OlderBackupNamesStillRead)
{
    const struct {
        const char* language;
        base::Date written;
        base::Date read;
    } cases[] = {
        { "en_US", utc(2024, 3, 5, 3, 40), utc(2024, 3, 5, 3, 40) },
        { "en_US", utc(2024, 3, 5, 15, 40), utc(2024, 3, 5, 3, 40) },
        { "de_DE", utc(2024, 3, 5, 3, 40), utc(2024, 3, 5, 3, 40) },
        { "fr_FR", utc(2024, 2, 29, 23, 5), utc(2024, 2, 29, 11, 5) },
    };
    for (const auto& c : cases) {
        base::Locale::setCurrent(base::Locale(c.language));
        base::DateFormatter older("dd-MMM-yyyy hh:mm");
        older.setTimeZone(base::TimeZone::utc());
        const std::string name = "TalliboBackup " + older.stringFromDate(c.written) + ".tbk";
        EXPECT_EQ(CloudBackupUtils::getDateFromFile(name), c.read) << c.language << " " << name;
    }
    base::Locale::setCurrent(base::Locale("en_US"));
}

TEST(BackupSettings, FileNamesThatDoNotSplitGiveNoDate)
{
    struct Case {
        const char* name;
        std::optional<RestoreFileData> data;
    };
    const Case cases[] = {
        { "TalliboBackup 05-Mar-2024 03:40.tbk", RestoreFileData { "TalliboBackup", "05-Mar-2024 03:40" } },
        { "TalliboBackup 05-Mar-2024 03:40.tbk.old", RestoreFileData { "TalliboBackup", "05-Mar-2024 03:40" } },
        { "TalliboBackup_05-Mar-2024_03:40.tbk", std::nullopt },
        { "TalliboBackup 05-Mar-2024", std::nullopt },
        { "TalliboBackup 05-Mar-2024 03:40", std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CloudBackupUtils::getFileDataFromFile(c.name), c.data) << c.name;
        EXPECT_EQ(CloudBackupUtils::getDateFromFile(c.name).has_value(), c.data.has_value()) << c.name;
    }
    EXPECT_EQ(CloudBackupUtils::getDateFromFile("TalliboBackup 31-Feb-2024 03:40.tbk"), std::nullopt);
}

TEST(BackupSettings, NextBackupDateAndDayCounts)
{
    base::testing::setTimeZone("America/New_York");
    base::Calendar calendar;
    CloudBackupSettingManager::setLastSuccessfulBackupDate(calendar.date(2024, 1, 31, 10, 0));
    EXPECT_EQ(CloudBackupUtils::getLastSuccessfulBackupDate(2), "29-Feb-2024");
    EXPECT_EQ(CloudBackupUtils::getLastSuccessfulBackupDate(1), "07-Feb-2024");
    EXPECT_EQ(CloudBackupUtils::getLastSuccessfulBackupDate(3), "");

    base::Clock::set(calendar.date(2024, 2, 10, 12, 0));
    EXPECT_EQ(CloudBackupUtils::getNumberOfDaysPerMonth(), 29);
}

} // namespace

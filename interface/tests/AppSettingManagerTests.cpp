#include <chrono>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"

#include "history/FilterOptions.h"
#include "interface/AppSettingManager.h"

namespace {

// What another program (or the next launch) sees in the preferences file, once the writes asked
// for so far have landed.
base::Defaults reread()
{
    EXPECT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(30)));
    return base::Defaults(base::Paths::preferences() / "standard.json");
}

TEST(AppSettingManager, FreshDefaultsAnswerTheirDefaultsAndStoreOnlyThoseThatAreStored)
{
    EXPECT_TRUE(AppSettingManager::soundStatus());
    EXPECT_TRUE(AppSettingManager::animationStatus());
    EXPECT_FALSE(AppSettingManager::isTouchIDOn());
    EXPECT_FALSE(AppSettingManager::isFinacialYearAprilToMarch());
    EXPECT_FALSE(AppSettingManager::twitterFollowStatus());
    EXPECT_EQ(AppSettingManager::lastUsedSpendingType(), "Expense");
    EXPECT_EQ(AppSettingManager::showDashboard(), "DashboardViewType");
    EXPECT_EQ(AppSettingManager::getHistoryFilterDate(), base::Clock::now());
    EXPECT_FALSE(AppSettingManager::appInstallDate());
    EXPECT_FALSE(AppSettingManager::getCurrentAppVersion());
    EXPECT_FALSE(AppSettingManager::getPreviousAppVersion());

    auto disk = reread();
    EXPECT_EQ(disk.objectForKey("kSoundStatus"), base::Value(true));
    EXPECT_EQ(disk.objectForKey("kAnimationStatus"), base::Value(true));
    EXPECT_EQ(disk.objectForKey("kTwitterFollowStatus"), base::Value(false));
    EXPECT_EQ(disk.stringForKey("kLastSpendingType"), "Expense");
    EXPECT_EQ(disk.stringForKey("kDashboardView"), "DashboardViewType");
    EXPECT_EQ(disk.dateForKey("kHistoryFilterDate"), base::Clock::now());
    EXPECT_FALSE(disk.objectForKey("kTouchID"));
    EXPECT_FALSE(disk.objectForKey("FinancialYearStatus"));
    EXPECT_FALSE(disk.objectForKey("kAppInstallDate"));
}

TEST(AppSettingManager, EverySetterIsOnDiskWhenItReturns)
{
    base::Date installed = base::Clock::now().dateByAddingTimeInterval(-3600);
    AppSettingManager::setAppInstallDate(installed);
    AppSettingManager::setSoundStatus(false);
    AppSettingManager::setAnimationStatus(false);
    AppSettingManager::setCurrentAppVersion("1.0.0");
    AppSettingManager::setPreviousAppVersion("0.9.0");
    AppSettingManager::setGUID("guid-1");
    AppSettingManager::setLastUsedSpendingType("Income");
    AppSettingManager::setCanShowNotSigningWarning(3);
    AppSettingManager::setTouchIDOn(true);
    AppSettingManager::setShowDashboard("AccountViewType");
    AppSettingManager::setTwitterFollowStatus(true);
    AppSettingManager::setHistoryFilterType(4);
    AppSettingManager::setLastSelectedIncomeCategory("Salary");
    AppSettingManager::setLastSelectedExpenseCategory("Coffee");
    AppSettingManager::setIsFinacialYearAprilToMarch(true);

    auto disk = reread();
    EXPECT_EQ(disk.dateForKey("kAppInstallDate"), installed);
    EXPECT_EQ(disk.objectForKey("kSoundStatus"), base::Value(false));
    EXPECT_EQ(disk.objectForKey("kAnimationStatus"), base::Value(false));
    EXPECT_EQ(disk.stringForKey("kCurrAppVersion"), "1.0.0");
    EXPECT_EQ(disk.stringForKey("kPreAppVersion"), "0.9.0");
    EXPECT_EQ(disk.stringForKey("kGUID"), "guid-1");
    EXPECT_EQ(disk.stringForKey("kLastSpendingType"), "Income");
    EXPECT_EQ(disk.integerForKey("kCanShowNotSigningWarning"), 3);
    EXPECT_TRUE(disk.boolForKey("kTouchID"));
    EXPECT_EQ(disk.stringForKey("kDashboardView"), "AccountViewType");
    EXPECT_TRUE(disk.boolForKey("kTwitterFollowStatus"));
    EXPECT_EQ(disk.integerForKey("kHistoryFilterType"), 4);
    EXPECT_EQ(disk.stringForKey("kLastSelectedIncomeCategoryName"), "Salary");
    EXPECT_EQ(disk.stringForKey("kLastSelectedExpenseCategoryName"), "Coffee");
    EXPECT_TRUE(disk.boolForKey("FinancialYearStatus"));

    // And the getters answer the stored values, not their defaults.
    EXPECT_FALSE(AppSettingManager::soundStatus());
    EXPECT_EQ(AppSettingManager::lastUsedSpendingType(), "Income");
    EXPECT_EQ(AppSettingManager::showDashboard(), "AccountViewType");
    EXPECT_EQ(AppSettingManager::getHistoryFilterType(), 4);
    EXPECT_EQ(AppSettingManager::getCanShowNotSigningWarning(), 3);
}

// The history filter has one owner (FilterOptions): a stored day stays a day whichever side reads
// it, and only a kind never stored reads as month.
TEST(AppSettingManager, HistoryFilterKeysFollowFilterOptionsAndEmptyCategoriesReadAsNothing)
{
    EXPECT_EQ(AppSettingManager::getHistoryFilterType(), 2) << "never set: month";
    EXPECT_EQ(reread().integerForKey("kHistoryFilterType"), 2);
    for (int kind : { 0, 1, 3, 4, 2 }) {
        AppSettingManager::setHistoryFilterType(kind);
        EXPECT_EQ(AppSettingManager::getHistoryFilterType(), kind);
        EXPECT_EQ(FilterOptions::getHistoryFilterType(), kind);
        EXPECT_EQ(FilterOptions::instance().type_(), kind);
        EXPECT_EQ(reread().integerForKey("kHistoryFilterType"), kind);
    }
    FilterOptions::instance().setHistoryFilterType(0);
    EXPECT_EQ(AppSettingManager::getHistoryFilterType(), 0) << "a day chosen on the History screen";
    EXPECT_EQ(reread().integerForKey("kHistoryFilterType"), 0);
    const base::Date date(1'700'000'000);
    AppSettingManager::setHistoryFilterDate(date);
    EXPECT_EQ(FilterOptions::getHistoryFilterDate(), date);
    EXPECT_EQ(FilterOptions::instance().date_(), date);

    AppSettingManager::setLastSelectedExpenseCategory("");
    AppSettingManager::setLastSelectedIncomeCategory("");
    EXPECT_FALSE(AppSettingManager::getLastSelectedExpenseCategory());
    EXPECT_FALSE(AppSettingManager::getLastSelectedIncomeCategory());
}

} // namespace

#include <set>

#include <gtest/gtest.h>

#include "shell/UpgradeAppInstall.h"
#include "shell/tests/ShellStoreFixture.h"
#include "store/AccountManager.h"
#include "store/AccountReorderTable.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"

namespace {

using UpgradeAppInstallTest = ShellStoreTest;

template <typename Control> std::pair<std::size_t, std::size_t> countsOf(const Control& control)
{
    auto groups = control.getAll();
    if (!groups)
        return { 0, 0 };
    std::set<std::string> names;
    std::size_t rows = 0;
    for (const auto& group : *groups) {
        rows += group.subCategories_.size();
        for (const auto& sub : group.subCategories_)
            names.insert(sub.name_);
    }
    EXPECT_EQ(names.size(), rows) << "a category appears twice";
    return { rows, groups->size() };
}

TEST_F(UpgradeAppInstallTest, AFreshInstallSeedsEveryDefaultCategoryOnceInItsGroup)
{
    UpgradeAppInstall().createGroupedCategories();
    EXPECT_EQ(countsOf(IncomeCategoryControl()), std::make_pair(std::size_t(8), std::size_t(3)));
    EXPECT_EQ(countsOf(ExpenseCategoryControl()), std::make_pair(std::size_t(75), std::size_t(16)));

    // The sub-category "Groceries" stays in "Shopping"; the group "Groceries" is another thing.
    auto groceries = ExpenseCategoryControl().get("Groceries");
    ASSERT_TRUE(groceries);
    EXPECT_EQ(groceries->text("category"), "Shopping");
    EXPECT_EQ(ExpenseCategoryControl().get("Yogurt")->integer("iconIdx"), 72);

    // Seeding twice changes nothing.
    UpgradeAppInstall().createGroupedCategories();
    EXPECT_EQ(countsOf(ExpenseCategoryControl()).first, 75u);
}

TEST_F(UpgradeAppInstallTest, ExistingCategoriesMoveToTheirDefaultGroupAndGrouplessOnesToOthers)
{
    auto sub = [](const char* name, std::optional<std::int64_t> icon = std::nullopt) {
        SubCategoryData data;
        data.name_ = name;
        data.iconIdx_ = icon;
        return data;
    };
    auto coffee = sub("Coffee", 99);
    ASSERT_TRUE(ExpenseCategoryControl().add(coffee, "Drinks"));
    auto mine = sub("Hobby", 5);
    ASSERT_TRUE(ExpenseCategoryControl().add(mine, ""));
    auto stampBefore = ExpenseCategoryControl().get("Coffee")->text("unixTimeStamp");

    UpgradeAppInstall().createNewexpenseCategories();
    auto moved = ExpenseCategoryControl().get("Coffee");
    EXPECT_EQ(moved->text("category"), "Food");
    EXPECT_EQ(moved->integer("iconIdx"), 3);
    EXPECT_EQ(moved->text("unixTimeStamp"), stampBefore);
    EXPECT_EQ(ExpenseCategoryControl().get("Hobby")->text("category"), "Others");

    // An update only files groupless rows; a default the user deleted does not come back.
    ExpenseCategoryControl().remove(sub("Pizza"));
    ASSERT_TRUE(context->save());
    auto gift = sub("Gift money");
    ASSERT_TRUE(IncomeCategoryControl().add(gift, ""));
    UpgradeAppInstall().updateGroupedCategories();
    EXPECT_FALSE(ExpenseCategoryControl().get("Pizza"));
    EXPECT_EQ(IncomeCategoryControl().get("Gift money")->text("category"), "Others");
}

TEST_F(UpgradeAppInstallTest, AccountOrderGivesEachAccountWithoutARowOneAndKeepsTheOthers)
{
    makeAccount("Cash");
    makeAccount("Bank");
    makeAccount("Card");
    ASSERT_TRUE(context->save());
    AccountReorderTable table;
    ASSERT_TRUE(table.add(AccountOrderData { "Card-id", "Card", 7, "" }));

    UpgradeAppInstall().initializeAccountOrder();
    auto rows = table.getAll();
    ASSERT_TRUE(rows);
    std::string text;
    for (const auto& row : *rows)
        text += row.name + " " + std::to_string(row.index) + "; ";
    // Card keeps its place; Bank and Cash follow it in name order.
    EXPECT_EQ(text, "Card 7; Bank 8; Cash 9; ");

    // A second launch changes nothing.
    UpgradeAppInstall().initializeAccountOrder();
    EXPECT_EQ(table.getAll()->size(), 3u);
}

} // namespace

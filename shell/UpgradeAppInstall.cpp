#include "shell/UpgradeAppInstall.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include "accounts/AccountReordering.h"
#include "store/ExpenseCategoryControl.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/FrequentIncomeCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/StoreContext.h"

namespace {

using Entry = std::pair<const char*, int>;

CategoryGroupData group(const char* name, std::initializer_list<Entry> entries)
{
    CategoryGroupData data;
    data.category_ = name;
    for (const auto& [subName, icon] : entries) {
        SubCategoryData sub;
        sub.name_ = subName;
        sub.iconIdx_ = icon;
        sub.isDelete_ = 0;
        data.subCategories_.push_back(std::move(sub));
    }
    return data;
}

// Files each category of a group without a name under "Others", keeping its stamps.
template <typename Control> void fileGrouplessUnderOthers(const Control& control, bool logGroups)
{
    auto groups = control.getAll();
    if (!groups)
        return;
    for (auto& data : *groups) {
        if (logGroups)
            base::trace("IcData " + data.category_ + ", Count " + std::to_string(data.subCategories_.size()));
        if (!data.category_.empty())
            continue;
        for (auto& sub : data.subCategories_) {
            data.category_ = "Others";
            if (!control.update(sub, "Others"))
                base::log("The category " + sub.name_ + " could not be filed under Others");
        }
    }
}

} // namespace

std::vector<IncomeCategoryData> UpgradeAppInstall::defaultIncomeGroups()
{
    return {
        group("Personal", { { "Contract", 1 }, { "Freelance", 2 } }),
        group("Public", { { "Incentive Stock Options", 7 }, { "Stocks", 8 } }),
        group("Income", { { "Interest", 3 }, { "Rental Income", 4 }, { "Retirement Plan", 5 }, { "Salary", 6 } }),
    };
}

std::vector<ExpenseCategoryData> UpgradeAppInstall::defaultExpenseGroups()
{
    return {
        group("Apparel",
            { { "Apparel", 1 }, { "Cloths Hanger", 32 }, { "Frock", 73 }, { "Nail", 74 }, { "Pedicure", 75 },
                { "Salon", 76 }, { "Sandals", 77 }, { "Shoes", 78 }, { "Sneakers", 79 }, { "Spa", 80 } }),
        group("Shopping", { { "Groceries", 5 }, { "Shopping Bag", 14 } }),
        group("Personal", { { "Insurance", 6 } }),
        group("Health",
            { { "Dental", 34 }, { "Doctor", 35 }, { "Health", 40 }, { "Medical", 9 }, { "Ointment", 44 },
                { "Pill", 47 }, { "Syringe", 52 } }),
        group("Others",
            { { "Other", 16 }, { "Battery", 25 }, { "Email", 23 }, { "Gift", 15 }, { "Home Improvements", 17 },
                { "Paint Box", 19 }, { "Paint Brush", 18 }, { "Project Management", 13 }, { "Tree", 21 },
                { "Baby stroller", 22 }, { "Video Blog", 20 } }),
        group("Food", { { "Coffee", 3 }, { "Breakfast", 2 }, { "Lunch", 8 } }),
        group("Cooked meat", { { "Burgers", 57 }, { "Pizza", 58 }, { "Shawarma", 59 } }),
        group("Auto", { { "Fuel", 4 } }),
        group("Bills", { { "Mobile Bill", 10 }, { "Electric Bill", 7 } }),
        group("Groceries",
            { { "Almond Milk", 60 }, { "Biscuits", 61 }, { "Bread", 62 }, { "Butter", 63 }, { "Cakes", 64 },
                { "Candy", 65 }, { "Cheese", 66 }, { "Curd", 67 }, { "Eggs", 68 }, { "Milk bottle", 69 },
                { "Snacks", 70 }, { "Soy milk", 71 }, { "Veggies", 72 }, { "Yogurt", 72 } }),
        group("Travel", { { "Bus", 30 }, { "Flight", 36 }, { "Train", 53 }, { "Vacation", 54 } }),
        group("Kitchen supplies",
            { { "Can opener", 31 }, { "Corkscrew", 33 }, { "Knives", 41 }, { "Plate", 49 }, { "Pot", 50 },
                { "Utensils", 81 } }),
        group("School supplies", { { "Backpack", 27 }, { "Book", 29 }, { "Paper", 45 }, { "Pencil", 46 } }),
        group("Cosmetic", { { "Blush", 28 }, { "Lipstick", 42 } }),
        group("Accessories", { { "Glasses", 39 }, { "Ring", 51 }, { "Watch", 56 } }),
        group("Cleaning supplies", { { "Mop", 43 }, { "Vaccum", 55 } }),
    };
}

void UpgradeAppInstall::initializeAccountOrder() const
{
    if (auto status = AccountReordering().setAccountOrderForAllAccounts(); !status)
        base::log("The account order could not be saved: " + status.message());
}

void UpgradeAppInstall::createGroupedCategories() const
{
    createNewIncomeCategories();
    createNewexpenseCategories();
}

void UpgradeAppInstall::createNewIncomeCategories() const
{
    if (auto status = IncomeCategoryControl().updateCategoryWithArray(defaultIncomeGroups()); !status)
        base::log("The default income categories could not be saved: " + status.message());
    updateNewIncomeCategories();
}

void UpgradeAppInstall::createNewexpenseCategories() const
{
    if (auto status = ExpenseCategoryControl().updateCategoryWithArray(defaultExpenseGroups()); !status)
        base::log("The default expense categories could not be saved: " + status.message());
    updateNewExpenseCategories();
}

void UpgradeAppInstall::updateGroupedCategories() const
{
    updateNewIncomeCategories();
    updateNewExpenseCategories();
}

void UpgradeAppInstall::updateNewIncomeCategories() const
{
    fileGrouplessUnderOthers(IncomeCategoryControl(), true);
}

void UpgradeAppInstall::updateNewExpenseCategories() const
{
    fileGrouplessUnderOthers(ExpenseCategoryControl(), false);
}

void UpgradeAppInstall::createFrequentCategories() const
{
    createFrequentIncomeCategory();
    createFrequentExpenseCategory();
}

void UpgradeAppInstall::createFrequentIncomeCategory() const
{
    FrequentIncomeCategoryControl counters;
    for (const auto& row : IncomeCategoryControl().getIncomeCategoryFromContext(StoreContext::get())) {
        auto name = row->text("name");
        if (counters.isExist(name))
            continue;
        if (!counters.insert(FrequentCategory { name, base::Clock::now(), 0, row->integer("iconIdx") }))
            base::log("The use counter of " + name + " could not be saved");
    }
}

void UpgradeAppInstall::createFrequentExpenseCategory() const
{
    FrequentExpenseCategoryControl counters;
    for (const auto& row : ExpenseCategoryControl().getExpenseCategoryFromContext(StoreContext::get())) {
        auto name = row->text("name");
        if (counters.isExist(name))
            continue;
        if (!counters.insert(FrequentCategory { name, base::Clock::now(), 0, row->integer("iconIdx") }))
            base::log("The use counter of " + name + " could not be saved");
    }
}

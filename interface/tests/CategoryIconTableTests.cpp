#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"

#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/IncomeCategoryIconContainer.h"

namespace {

TEST(CategoryIconTables, IndexesKeepTheirStoredOrder)
{
    const auto& income = IncomeCategoryIconContainer::instance().table();
    const auto& expense = ExpenseCategoryIconContainer::instance().table();
    EXPECT_EQ(income.count(), 63u);
    EXPECT_EQ(expense.count(), 81u);
    struct Case {
        const CategoryIconTable* table;
        std::int64_t index;
        const char* name; // "" when the index has no image
    };
    const Case cases[] = {
        { &income, 0, "i_others" },
        { &income, 9, "i_others" },
        { &income, 1, "i_contract" },
        { &income, 10, "c_backpack" },
        { &income, 63, "c_spa" },
        { &income, 64, "" },
        { &income, -1, "" },
        { &expense, 0, "e_others" },
        { &expense, 16, "e_others" },
        { &expense, 1, "e_apparel" },
        { &expense, 26, "e_veggies" },
        { &expense, 27, "c_backpack" },
        { &expense, 80, "c_spa" },
        { &expense, 81, "c_utensils" },
        { &expense, 82, "" },
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.table->imageNameFrom(test.index), test.name) << test.index;
        EXPECT_EQ(test.table->getImageFrom(test.index) != nullptr, *test.name != '\0') << test.index;
    }
    // The same common picture under both tables' indexes; 0 and the others index alike.
    EXPECT_EQ(income.imageNameFrom(10), expense.imageNameFrom(27));
    EXPECT_EQ(income.getImageFrom(0), income.getImageFrom(9));
    EXPECT_EQ(expense.getImageFrom(0), expense.getImageFrom(16));
    EXPECT_EQ(IncomeCategoryIconContainer::instance().getIconsArr().size(), 63u);
    EXPECT_EQ(ExpenseCategoryIconContainer::instance().getIconsArr().size(), 81u);
}

TEST(CategoryIconTables, EveryIndexGivesATemplateImage)
{
    for (const auto* table :
        { &IncomeCategoryIconContainer::instance().table(), &ExpenseCategoryIconContainer::instance().table() }) {
        for (std::int64_t index = 1; index <= static_cast<std::int64_t>(table->count()); ++index) {
            auto image = table->getImageFrom(index);
            ASSERT_TRUE(image) << table->imageNameFrom(index);
            EXPECT_EQ(image->renderingMode(), ui::ImageRenderingMode::AlwaysTemplate) << table->imageNameFrom(index);
        }
    }
}

} // namespace

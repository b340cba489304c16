#include <gtest/gtest.h>

#include "platform/ui/ImageView.h"

#include "history/HistoryRow.h"
#include "history/screens/HistorySwipeTableViewCell.h"
#include "history/tests/HistoryTestSupport.h"
#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/IncomeCategoryIconContainer.h"

namespace {

using historytest::HistoryTest;
using storetest::at;
using storetest::dec;

class HistoryRowIcon : public HistoryTest { };

TEST_F(HistoryRowIcon, ARowShowsItsCategorysIconAndAGoneCategoryTheOthersIcon)
{
    auto account = makeAccount("Cash", 1);
    for (auto [entity, name, icon] : { std::tuple { "ExpenseCategory", "Fuel", 4 },
             std::tuple { "IncomeCategory", "Salary", 6 }, std::tuple { "ExpenseCategory", "Salary", 30 } }) {
        auto row = context->insertNewObject(entity);
        row->setValue("name", std::string(name));
        row->setValue("category", std::string("Others"));
        row->setValue("iconIdx", std::int64_t(icon));
    }
    ExpenseControl expenses;
    IncomeControl incomes;
    struct Case {
        std::shared_ptr<data::Object> row;
        std::shared_ptr<ui::Image> icon;
    };
    const auto& expenseIcons = ExpenseCategoryIconContainer::instance();
    const auto& incomeIcons = IncomeCategoryIconContainer::instance();
    const Case cases[] = {
        { expenses.addNewExpenseWithAmount(dec("5"), "Fuel", at(2026, 1, 10), "None", "", nullptr, account),
            expenseIcons.getImageFrom(4) },
        // The same name in the other kind has its own icon.
        { incomes.addNewIncomeWithAmount(dec("9"), "Salary", at(2026, 1, 10), "None", "", nullptr, account),
            incomeIcons.getImageFrom(6) },
        { expenses.addNewExpenseWithAmount(dec("9"), "Salary", at(2026, 1, 10), "None", "", nullptr, account),
            expenseIcons.getImageFrom(30) },
        // No category of that name any more: the others icon of the kind.
        { expenses.addNewExpenseWithAmount(dec("5"), "Gone", at(2026, 1, 10), "None", "", nullptr, account),
            expenseIcons.getImageFrom(0) },
        { incomes.addNewIncomeWithAmount(dec("5"), "Gone", at(2026, 1, 10), "None", "", nullptr, account),
            incomeIcons.getImageFrom(0) },
    };
    ASSERT_TRUE(context->save().isOk());
    for (const auto& test : cases) {
        auto cell = std::make_shared<HistorySwipeTableViewCell>();
        auto row = HistoryRow::fromObject(test.row);
        if (row.isIncome())
            cell->updateIncomeView(row);
        else
            cell->updateExpenseView(row);
        ASSERT_TRUE(test.icon);
        EXPECT_EQ(cell->categoryImgView()->image(), test.icon) << row.category();
    }
}

} // namespace

namespace {

// A row with a 2,000-character comment grew taller than the screen; it shows the comment's first
// lines, and a short comment keeps the height it had.
TEST_F(HistoryRowIcon, ALongCommentIsClippedToAFewLinesInTheRow)
{
    auto account = makeAccount("Cash", 1);
    std::string longComment;
    while (longComment.size() < 2000)
        longComment += "a long comment about this expense ";
    ExpenseControl expenses;
    auto shortRow
        = expenses.addNewExpenseWithAmount(dec("5"), "Fuel", at(2026, 1, 10), "None", "Full tank", nullptr, account);
    auto longRow
        = expenses.addNewExpenseWithAmount(dec("5"), "Fuel", at(2026, 1, 10), "None", longComment, nullptr, account);
    ASSERT_TRUE(context->save().isOk());
    auto heightOf = [](const std::shared_ptr<data::Object>& object) {
        auto cell = std::make_shared<HistorySwipeTableViewCell>();
        cell->updateExpenseView(HistoryRow::fromObject(object));
        return cell->sizeThatFits({ 375, 0 }).height;
    };
    double shortHeight = heightOf(shortRow);
    double longHeight = heightOf(longRow);
    EXPECT_GT(longHeight, shortHeight);
    EXPECT_LT(longHeight, shortHeight + 3 * 20) << "at most a few more lines of 14-point text";
}

} // namespace

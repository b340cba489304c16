#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"

#include "ReportTestSupport.h"
#include "reports/screens/PieChartValueBuilder.h"

namespace {

using reporttest::at;
using reporttest::dec;
using reporttest::ReportTest;

std::vector<TopReportRecord> records(const std::vector<const char*>& amounts)
{
    std::vector<TopReportRecord> list;
    int n = 0;
    for (const auto* amount : amounts)
        list.push_back({ "C" + std::to_string(n++), dec(amount), n });
    return list;
}

std::string names(const std::vector<std::string>& list)
{
    std::string text;
    for (const auto& name : list)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The split into slices and "Others", for sorted totals.
TEST(PieChartSplit, SlicesAndOthersByCountAndShare)
{
    struct Case {
        const char* what;
        std::vector<const char*> amounts;
        const char* slices;
        const char* others;
        double otherShare;
    };
    const Case cases[] = {
        { "eight categories are all slices", { "1", "1", "1", "1", "1", "1", "1", "1" }, "C0 C1 C2 C3 C4 C5 C6 C7", "",
            0 },
        { "ten categories: seven slices, the rest others", { "50", "20", "10", "5", "5", "3", "3", "2", "1", "1" },
            "C0 C1 C2 C3 C4 C5 C6", "C7 C8 C9", 0.04 },
        { "slices stop once they cover more than 95 %", { "60", "30", "6", "1", "1", "1", "0.5", "0.3", "0.2" },
            "C0 C1 C2", "C3 C4 C5 C6 C7 C8", 0.04 },
        { "exactly 95 % still takes the next slice", { "50", "45", "1", "1", "1", "1", "0.5", "0.3", "0.2" },
            "C0 C1 C2", "C3 C4 C5 C6 C7 C8", 0.04 },
        { "just over 95 % does not", { "50", "45.01", "1", "1", "1", "1", "0.5", "0.3", "0.19" }, "C0 C1",
            "C2 C3 C4 C5 C6 C7 C8", 0.0499 },
        { "zero and negative totals take no part", { "30", "10", "0", "-5" }, "C0 C1", "", 0 },
        { "only negative totals give nothing", { "-5", "-1" }, "", "", 0 },
        { "no records give nothing", {}, "", "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = PieChartValueBuilder::createPieChartData(records(c.amounts));
        EXPECT_EQ(names(data.category_), c.slices);
        EXPECT_EQ(names(data.otherCategory_), c.others);
        ASSERT_EQ(data.values_.size(), data.category_.size());
        ASSERT_EQ(data.realValues_.size(), data.category_.size());
        ASSERT_EQ(data.otherRealValues_.size(), data.otherCategory_.size());
        double shares = 0;
        for (double share : data.values_) {
            EXPECT_GT(share, 0);
            shares += share;
        }
        for (double other : data.otherValues_)
            EXPECT_NEAR(other, c.otherShare, 1e-9);
        if (!data.isEmpty()) {
            EXPECT_NEAR(shares + data.othersShare(), 1.0, 1e-9) << "slices and others make the whole";
        }
    }
}

TEST(PieChartSplit, AmountsStayExactDecimals)
{
    auto data = PieChartValueBuilder::createPieChartData(
        { { "Rent", dec("1234.5"), 3 }, { "Food", dec("0.1"), 4 }, { "Gym", dec("0.2"), 5 } });
    ASSERT_EQ(data.realValues_.size(), 3u);
    EXPECT_EQ(data.realValues_[0], dec("1234.5"));
    EXPECT_EQ(data.realValues_[1] + data.realValues_[2], dec("0.3")) << "no binary rounding on the way";
    EXPECT_EQ(data.icon_idx_, (std::vector<std::int64_t> { 3, 4, 5 }));
    EXPECT_EQ(PieChartValueBuilder::getCurrency(dec("1234.5")), "1234.50");
    EXPECT_EQ(PieChartValueBuilder::getCurrency(dec("-0.005")), "-0.00");
}

class CategoryReportData : public ReportTest {
protected:
    PieChartValueBuilder builder() const { return PieChartValueBuilder(frame); }
};

// The category totals of each kind of period, from the category table's names.
TEST_F(CategoryReportData, SumsPerCategoryForEveryPeriod)
{
    expenseCategory("Food", 4);
    expenseCategory("Rent", 7);
    expenseCategory("Travel", 9);
    incomeCategory("Salary");
    expense("12.50", at(2026, 1, 15, 9), "Food");
    expense("7.50", at(2026, 1, 15, 11), "Food");
    expense("99", at(2026, 1, 15, 13), "Food"); // later today: after now, never counted
    expense("45.25", at(2026, 1, 13, 18), "Travel");
    expense("800", at(2026, 1, 3, 10), "Rent");
    expense("20", at(2025, 12, 20, 15), "Rent");
    expense("5", at(2026, 1, 14, 8), "Unlisted"); // no category row bears the name
    expense("3", at(2025, 12, 31, 23), "Food");
    income("1000", at(2026, 1, 2, 9), "Salary");

    auto describe = [](const PieChartData& data) {
        std::string text;
        for (std::size_t i = 0; i < data.category_.size(); ++i)
            text += (text.empty() ? "" : ", ") + data.category_[i] + " " + data.realValues_[i].toString();
        return text;
    };
    const auto now = at(2026, 1, 15, 12);
    EXPECT_EQ(describe(builder().getIncomeExpenseForDay(now, "expense")), "Food 20");
    EXPECT_EQ(describe(builder().getIncomeExpenseForWeek(now, "expense")), "Travel 45.25, Food 20");
    EXPECT_EQ(describe(builder().getIncomeExpenseForMonth(now, "expense")), "Rent 800, Travel 45.25, Food 20");
    EXPECT_EQ(describe(builder().getIncomeExpenseForYear(at(2025, 6, 1), "expense")), "Rent 20, Food 3");
    EXPECT_EQ(describe(builder().getIncomeExpenseForMonth(now, "income")), "Salary 1000");
    EXPECT_TRUE(builder().getIncomeExpenseForDay(at(2026, 1, 10), "expense").isEmpty());
    auto month = builder().getIncomeExpenseForMonth(now, "expense");
    EXPECT_EQ(month.icon_idx_, (std::vector<std::int64_t> { 7, 9, 4 }));
}

TEST_F(CategoryReportData, YearIsTheCalendarYearWhateverTheFinancialYear)
{
    expenseCategory("Rent");
    base::Defaults::standard().setBool(true, "FinancialYearStatus");
    expense("100", at(2025, 3, 10), "Rent");
    expense("10", at(2025, 4, 10), "Rent");
    auto data = PieChartValueBuilder(frame).getIncomeExpenseForYear(at(2025, 5, 1), "expense");
    ASSERT_EQ(data.realValues_.size(), 1u);
    EXPECT_EQ(data.realValues_[0], dec("110"));
}

TEST_F(CategoryReportData, AZeroSumCategoryIsLeftOutAndADuplicateNameCountsOnce)
{
    expenseCategory("Food");
    expenseCategory("Food");
    expenseCategory("Refund");
    expense("10", at(2026, 1, 5), "Food");
    expense("10", at(2026, 1, 6), "Refund");
    expense("-10", at(2026, 1, 7), "Refund");
    auto records = PieChartValueBuilder(frame).parseHistoryFromDict(
        HistoryControl().getHistoryForMonth(at(2026, 1, 15, 12), account), "expense");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].category_, "Food");
    EXPECT_EQ(records[0].value_, dec("10"));
}

TEST_F(CategoryReportData, NegativeTotalsShowNoChart)
{
    expenseCategory("Refund");
    expense("-40", at(2026, 1, 5), "Refund");
    EXPECT_TRUE(PieChartValueBuilder(frame).getIncomeExpenseForMonth(at(2026, 1, 15, 12), "expense").isEmpty());
}

} // namespace

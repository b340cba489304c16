#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/CustomThemes.h"
#include "reports/PieChartUserDefaults.h"
#include "reports/screens/LegendView.h"
#include "reports/screens/LegendViewiPad.h"
#include "reports/screens/PieChartRender.h"
#include "reports/screens/PieChartSectorRef.h"
#include "reports/screens/PieChartValueBuilder.h"
#include "reports/screens/PieChartViewFactory.h"
#include "reports/screens/PieCircleView.h"

namespace {

using reporttest::dec;
using reporttest::ReportTest;

PieChartData dataOf(const std::vector<const char*>& amounts)
{
    std::vector<TopReportRecord> records;
    for (std::size_t i = 0; i < amounts.size(); ++i)
        records.push_back({ "Category " + std::to_string(i + 1), dec(amounts[i]), 0 });
    return PieChartValueBuilder::createPieChartData(records);
}

class OlderPieViews : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        CustomThemes::setCustomThemes();
    }

    host::Driver driver { "iPhone 6", 1 };
};

TEST_F(OlderPieViews, TheRenderShowsSharesOrAmountsAndKeepsTheChoice)
{
    auto render = PieChartViewFactory().createPieChartRender(dataOf({ "50", "30", "20" }), frame);
    auto window = driver.showInWindow(render);
    const auto& sectors = *render->pieChartSecRefObj();
    ASSERT_EQ(sectors.nameLabels().size(), 3u);
    EXPECT_EQ(sectors.nameLabels()[0]->text(), "50.0 %");
    EXPECT_NEAR(sectors.slicePointsIn01().back(), 1.0, 1e-6) << "the portions add up to the whole";
    render->pieChartDoubleTap();
    EXPECT_TRUE(PieChartUserDefaults().getPiechartDoubleTapped());
    ASSERT_EQ(render->pieChartSecRefObj()->nameLabels().size(), 3u);
    EXPECT_EQ(render->pieChartSecRefObj()->nameLabels()[0]->text(), "50.00");
    auto again = PieChartViewFactory().createPieChartRender(dataOf({ "5", "5" }), frame);
    EXPECT_TRUE(again->isDoubleTapped()) << "the next chart keeps showing amounts";
}

TEST_F(OlderPieViews, AtMostEightSlicesAndANoticeWithoutValues)
{
    PieChartData eleven;
    for (int i = 0; i < 11; ++i) {
        eleven.category_.push_back("C" + std::to_string(i));
        eleven.values_.push_back(1.0 / 11);
        eleven.realValues_.push_back(base::Decimal(1));
    }
    auto many = PieChartViewFactory().createPieChartRender(eleven, frame);
    EXPECT_EQ(many->pieChartSecRefObj()->slicePortions().size(), 8u);
    EXPECT_EQ(many->pieChartSecRefObj()->nameLabels().size(), 8u);
    auto empty = PieChartViewFactory().createPieChartRender(PieChartData {}, frame);
    ASSERT_TRUE(empty->noDataLbl());
    EXPECT_EQ(empty->noDataLbl()->text(), "No data is available for this duration");
    EXPECT_TRUE(empty->pieChartSecRefObj()->slicePortions().empty());
}

TEST_F(OlderPieViews, SlicesAndLabelsOfTheSectorView)
{
    auto sectors = PieChartSectorRef::pieChartSampleWithFrame({ { 0, 0 }, { 310, 235 } });
    EXPECT_EQ(sectors->slicePortions().size(), 7u);
    EXPECT_NEAR(sectors->pointAtIndex(-1), 1.0, 1e-6);
    EXPECT_NEAR(sectors->pointAtIndex(2), 0.3, 1e-6);
    sectors->addSlicePortion(0.0f, "");
    EXPECT_FALSE(sectors->nameLabels().back()) << "a slice without name has no label";
    EXPECT_EQ(sectors->leaderLines().size(), 7u);
    // A label sits on the side its slice's middle points to: the first slice (0 to 0.1 of a turn)
    // lies to the lower right of the centre.
    const auto first = sectors->nameLabels()[0]->center();
    EXPECT_GT(first.x, sectors->centerX());
    EXPECT_GT(first.y, sectors->centerY());
    EXPECT_EQ(sectors->fontSize(), 15);
    struct Case {
        std::size_t index;
        PCColor colour;
    };
    for (const auto& c : { Case { 0, { 1, 0.439f, 0.027f } }, Case { 7, { 0.086f, 0.874f, 0.141f } } }) {
        auto colour = PieChartSectorRef::paletteColor(c.index);
        EXPECT_FLOAT_EQ(colour.red, c.colour.red);
        EXPECT_FLOAT_EQ(colour.green, c.colour.green);
    }
    sectors->setColors({ { 1, 0, 0 }, { 0, 1, 0 } });
    EXPECT_FLOAT_EQ(sectors->getRGBForIndex(3).green, 1) << "a given list is used in turn";
}

TEST_F(OlderPieViews, TwoWedgeCircleDrawsTheFreeShareTheSameEveryTime)
{
    auto circle = std::make_shared<PieCircleView>(ui::Rect { { 0, 0 }, { 300, 300 } });
    circle->setFreeGradStartColorR(0, 0, 1, 1);
    circle->setFreeGradEndColorR(0, 0, 1, 1);
    circle->setUsedGradStartColorR(1, 0, 0, 1);
    circle->setUsedGradEndColorR(1, 0, 0, 1);
    circle->setFreeDegree_(25);
    auto window = driver.showInWindow(circle);
    auto first = driver.renderView(*circle);
    auto second = driver.renderView(*circle);
    // A quarter turn from 3 o'clock clockwise is free (blue), the rest used (red).
    EXPECT_GT(first.colorAt({ 200, 200 }).b, 0.9);
    EXPECT_GT(first.colorAt({ 100, 100 }).r, 0.5);
    EXPECT_EQ(first.colorAt({ 200, 200 }), second.colorAt({ 200, 200 }));
    EXPECT_EQ(first.colorAt({ 100, 100 }), second.colorAt({ 100, 100 }));
}

TEST_F(OlderPieViews, LegendsInTwoAndThreeColumns)
{
    struct Case {
        const char* what;
        std::size_t names;
        std::size_t shown;
    };
    for (const auto& c : { Case { "none", 0, 0 }, Case { "three", 3, 3 }, Case { "ten", 10, 8 } }) {
        SCOPED_TRACE(c.what);
        std::vector<const char*> amounts(c.names, "1");
        PieChartData data;
        for (std::size_t i = 0; i < c.names; ++i)
            data.category_.push_back("Name " + std::to_string(i));
        auto phone = PieChartViewFactory().createLegendView(data);
        auto tablet = LegendViewiPad::make({ { 0, 0 }, { 768, 90 } }, data);
        EXPECT_EQ(phone->entryLabels().size(), c.shown);
        EXPECT_EQ(tablet->entryLabels().size(), c.shown);
        EXPECT_EQ(phone->subviews().size(), c.names ? 2u : 1u) << "a panel only with names";
        if (c.shown >= 3) {
            EXPECT_EQ(phone->entryLabels()[2]->frame().origin, (ui::Point { 45, 25 })) << "second row on a phone";
            EXPECT_EQ(tablet->entryLabels()[2]->frame().origin, (ui::Point { 360, 6 })) << "first row on a tablet";
            EXPECT_EQ(phone->entryDots()[0]->frame(), (ui::Rect { { 15, 9 }, { 13, 13 } }));
            EXPECT_EQ(phone->entryDots()[0]->layer().cornerRadius(), 6.5);
        }
    }
}

} // namespace

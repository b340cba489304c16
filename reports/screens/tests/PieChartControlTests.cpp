#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Animator.h"
#include "platform/ui/FramePainter.h"
#include "platform/ui/Window.h"

#include "ReportTestSupport.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/VlxPieChart.h"

namespace {

using reporttest::ReportTest;

constexpr double kPi = std::numbers::pi;

// The first pixel at which two pictures differ by more than `most` (of 255) in a channel, as
// text; empty when none does.
std::string firstPixelFarApart(const gfx::Bitmap& drawn, const gfx::Bitmap& whole, int most)
{
    if (drawn.pixelWidth() != whole.pixelWidth() || drawn.pixelHeight() != whole.pixelHeight())
        return "the pictures differ in size";
    for (int y = 0; y < drawn.pixelHeight(); ++y) {
        for (int x = 0; x < drawn.pixelWidth(); ++x) {
            std::uint32_t a = drawn.row(y)[x], b = whole.row(y)[x];
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) <= most)
                    continue;
                char text[96];
                std::snprintf(text, sizeof text, "pixel %d,%d is %08x, a whole redraw has %08x", x, y, a, b);
                return text;
            }
        }
    }
    return {};
}

class Values : public VlxPieChartDataSource, public VlxPieChartDelegate {
public:
    std::vector<double> values;
    std::vector<std::string> heard;

    std::size_t numberOfSlicesInPieChart(VlxPieChart&) override { return values.size(); }
    double pieChartValueForSliceAtIndex(VlxPieChart&, std::size_t index) override { return values.at(index); }
    void pieChartWillSelectSliceAtIndex(VlxPieChart&, std::size_t i) override { note("will select", i); }
    void pieChartDidSelectSliceAtIndex(VlxPieChart&, std::size_t i) override { note("did select", i); }
    void pieChartWillDeselectSliceAtIndex(VlxPieChart&, std::size_t i) override { note("will deselect", i); }
    void pieChartDidDeselectSliceAtIndex(VlxPieChart&, std::size_t i) override { note("did deselect", i); }

private:
    void note(const char* what, std::size_t index) { heard.push_back(std::string(what) + " " + std::to_string(index)); }
};

class PieChartControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart = std::make_shared<VlxPieChart>(ui::Rect { { 0, 0 }, { 300, 300 } });
        source = std::make_shared<Values>();
        chart->setDataSource(source);
        chart->setDelegate(source);
        window = driver.showInWindow(chart);
    }

    void reload(std::vector<double> values)
    {
        source->values = std::move(values);
        chart->reloadData();
        driver.pumpUntilIdle();
    }

    // "value share start end label" per slice, the angles shown now in degrees from the start angle.
    std::string slices() const
    {
        std::string text;
        for (const auto& layer : chart->sliceLayers()) {
            char line[160];
            std::snprintf(line, sizeof line, "%g %.3f %.1f %.1f '%s'", layer->value, layer->percentage,
                (layer->presentationStartAngle - chart->startPieAngle()) / kPi * 180,
                (layer->presentationEndAngle - chart->startPieAngle()) / kPi * 180, layer->label.text.c_str());
            text += (text.empty() ? "" : " | ") + std::string(line);
        }
        return text;
    }

    host::Driver driver;
    std::shared_ptr<VlxPieChart> chart;
    std::shared_ptr<Values> source;
    std::shared_ptr<ui::Window> window;
};

TEST_F(PieChartControl, ReloadsSetSharesAnglesAndLabels)
{
    struct Case {
        const char* what;
        std::vector<double> values;
        const char* expected;
    };
    const Case cases[] = {
        { "a first fill", { 1, 1, 2 },
            "1 0.250 0.0 90.0 '25.0%' | 1 0.250 90.0 180.0 '25.0%' | 2 0.500 180.0 360.0 '50.0%'" },
        { "fewer slices with other values", { 5, 1 }, "5 0.833 0.0 300.0 '83.3%' | 1 0.167 300.0 360.0 '16.7%'" },
        { "more slices again", { 1, 2, 3, 4 },
            "1 0.100 0.0 36.0 '10.0%' | 2 0.200 36.0 108.0 '20.0%' | 3 0.300 108.0 216.0 '30.0%' | 4 0.400 216.0 "
            "360.0 '40.0%'" },
        { "a slice too narrow for its label", { 1000, 1 }, "1000 0.999 0.0 359.6 '99.9%' | 1 0.001 359.6 360.0 ''" },
        { "negative values take no room", { 3, -1, 1 },
            "3 0.750 0.0 270.0 '75.0%' | -1 0.000 270.0 270.0 '' | 1 0.250 270.0 360.0 '25.0%'" },
        { "nothing positive collapses every slice", { -2, 0, -1 },
            "3 0.000 0.0 0.0 '' | -1 0.000 0.0 0.0 '' | 1 0.000 0.0 0.0 ''" },
        { "no slices collapses too", {}, "3 0.000 0.0 0.0 '' | -1 0.000 0.0 0.0 '' | 1 0.000 0.0 0.0 ''" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reload(c.values);
        EXPECT_EQ(slices(), c.expected);
        EXPECT_EQ(chart->selectedSliceIndex(), -1);
        for (const auto& layer : chart->sliceLayers())
            EXPECT_LE(layer->presentationStartAngle, layer->presentationEndAngle) << "no backwards arc";
    }
}

TEST_F(PieChartControl, AFirstFillOfZerosMakesEmptySlices)
{
    reload({ 0, 0 });
    EXPECT_EQ(slices(), "0 0.000 0.0 0.0 '' | 0 0.000 0.0 0.0 ''");
}

TEST_F(PieChartControl, WithoutDataSourceAReloadDoesNothing)
{
    reload({ 1, 2 });
    chart->setDataSource({});
    source->values = { 9 };
    chart->reloadData();
    EXPECT_EQ(chart->sliceLayers().size(), 2u);
}

TEST_F(PieChartControl, SlicesAnimateFromWhereTheyAreAndEndOnTheirFinalArcs)
{
    ui::Animator::setInstant(false);
    chart->setAnimationSpeed(0.5);
    reload({ 1, 1 });
    driver.advance(0.25);
    const auto& first = *chart->sliceLayers().at(0);
    const double halfway = first.presentationEndAngle - chart->startPieAngle();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, kPi) << "still moving";
    EXPECT_TRUE(chart->isAnimatingSlices());
    // A reload halfway starts from the arcs shown.
    reload({ 3, 1 });
    EXPECT_NEAR(first.presentationEndAngle - chart->startPieAngle(), halfway, 1e-9);
    driver.advance(1.0);
    EXPECT_FALSE(chart->isAnimatingSlices());
    EXPECT_EQ(slices(), "3 0.750 0.0 270.0 '75.0%' | 1 0.250 270.0 360.0 '25.0%'");
    // The outline is the final wedge: a point inside the second slice only.
    const auto center = chart->pieCenter();
    const double middle = chart->startPieAngle() + kPi * 7 / 4;
    const ui::Point inSecond { center.x + 50 * std::cos(middle), center.y + 50 * std::sin(middle) };
    EXPECT_FALSE(chart->sliceLayers()[0]->path.contains(inSecond));
    EXPECT_TRUE(chart->sliceLayers()[1]->path.contains(inSecond));
}

TEST_F(PieChartControl, AZeroDurationDrawsTheFinalArcsAtOnce)
{
    ui::Animator::setInstant(false);
    chart->setAnimationSpeed(0);
    source->values = { 1, 3 };
    chart->reloadData();
    EXPECT_FALSE(chart->isAnimatingSlices());
    EXPECT_EQ(slices(), "1 0.250 0.0 90.0 '25.0%' | 3 0.750 90.0 360.0 '75.0%'");
    EXPECT_FALSE(chart->sliceLayers()[0]->path.isEmpty());
}

TEST_F(PieChartControl, DefaultColours)
{
    struct Case {
        std::size_t index;
        double hue;
        double saturation;
    };
    for (const auto& c : { Case { 0, 0.02, 0.3 }, Case { 7, 0.02, 1.0 }, Case { 8, 0.07, 0.3 } }) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(VlxPieChart::defaultColorForSliceAtIndex(c.index), ui::Color::fromHSB(c.hue, c.saturation, 0.91));
    }
    EXPECT_NE(VlxPieChart::defaultColorForSliceAtIndex(0), VlxPieChart::defaultColorForSliceAtIndex(1));
}

TEST_F(PieChartControl, TouchesSelectAndDeselectSlices)
{
    reload({ 1, 1 });
    const auto center = chart->pieCenter();
    const double inFirst = chart->startPieAngle() + kPi / 2; // the first half turn
    const ui::Point onFirst { center.x + 60 * std::cos(inFirst), center.y + 60 * std::sin(inFirst) };
    EXPECT_EQ(chart->getCurrentSelectedOnTouch(onFirst), 0);
    EXPECT_EQ(chart->getCurrentSelectedOnTouch({ -5, -5 }), -1);
    chart->notifyDelegateOfSelectionChangeFrom(-1, 0);
    EXPECT_TRUE(chart->sliceLayers()[0]->isSelected);
    EXPECT_NE(chart->sliceLayers()[0]->position, (ui::Point { 0, 0 })) << "pulled out";
    chart->notifyDelegateOfSelectionChangeFrom(0, 0); // the same slice again: deselects
    chart->notifyDelegateOfSelectionChangeFrom(-1, 1);
    chart->notifyDelegateOfSelectionChangeFrom(1, -1); // a touch outside every slice
    EXPECT_EQ(source->heard,
        (std::vector<std::string> { "will select 0", "did select 0", "will deselect 0", "did deselect 0",
            "will select 1", "did select 1", "will deselect 1", "did deselect 1" }));
    EXPECT_EQ(chart->selectedSliceIndex(), -1);
    source->heard.clear();
    chart->setSelectedSliceOffsetRadius(0);
    chart->notifyDelegateOfSelectionChangeFrom(-1, 0);
    chart->notifyDelegateOfSelectionChangeFrom(0, 0);
    EXPECT_FALSE(chart->sliceLayers()[0]->isSelected) << "no offset, no move";
    EXPECT_EQ(source->heard, (std::vector<std::string> { "will select 0", "did select 0" }));
}

// Labels around the pie lie outside the disc the slices are drawn on. A frame drawn after a
// reload moves them must draw over where they were: it left the old labels on the screen, beside
// the new ones, until something else drew there.
TEST_F(PieChartControl, LabelsAroundThePieLeaveNothingWhereTheyWere)
{
    window->setBackgroundColor(ui::Color::white());
    chart->setPieRadius(70);
    chart->setLabelRadius(110);
    chart->setLabelFont(ui::Font::boldSystemFontOfSize(16));
    chart->setLabelColor(ui::Color::black());
    chart->setLabelShadowColor(ui::Color::black());
    reload({ 1, 1, 2 });
    auto first = driver.render();
    ui::FramePainter painter(first.pixelWidth(), first.pixelHeight(), first.scale());
    (void)painter.paint();

    struct Step {
        const char* name;
        std::vector<double> values;
    };
    const Step steps[] = {
        { "the shares change", { 5, 1, 1 } },
        { "a slice goes", { 1, 3 } },
        { "the shares change back", { 1, 1, 2 } },
    };
    for (const auto& step : steps) {
        reload(step.values);
        (void)painter.paint();
        auto whole = driver.render();
        // An anti-aliased edge cut by the frame's clip may differ by cairo's sampling step; a label
        // left behind or missing differs by far more.
        EXPECT_EQ(firstPixelFarApart(painter.frame(), whole, 48), "") << step.name;
    }
}

// The donut of the reports, drawn: every slice's colour lies at the angle of its share.
class DonutPicture : public ReportTest {
protected:
    host::Driver driver { "iPhone 6", 1 };
};

TEST_F(DonutPicture, SliceColoursSitAtTheirAngles)
{
    CustomThemes::setCustomThemes();
    auto donut = PieChartView::make({ { 0, 0 }, { 300, 240 } });
    donut->setSlices({ 0.5, 0.25, 0.25 });
    donut->setSliceColors(
        { ui::Color::rgb(1, 0, 0), ui::Color::rgb(0, 0, 1), ui::Color::rgb(0, 0.8, 0), ui::Color::rgb(1, 1, 0) });
    auto window = driver.showInWindow(donut);
    donut->reloadData();
    driver.advance(3);
    auto picture = driver.renderView(*donut);
    const auto& chart = *donut->pieChart();
    const ui::Point center { chart.frame().midX(), chart.frame().midY() };
    // From 3 o'clock clockwise: the first half red, then a quarter blue, a quarter green.
    struct Probe {
        double degrees;
        ui::Color colour;
    };
    const Probe probes[] = { { 10, ui::Color::rgb(1, 0, 0) }, { 170, ui::Color::rgb(1, 0, 0) },
        { 190, ui::Color::rgb(0, 0, 1) }, { 260, ui::Color::rgb(0, 0, 1) }, { 280, ui::Color::rgb(0, 0.8, 0) },
        { 350, ui::Color::rgb(0, 0.8, 0) } };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.degrees);
        const double angle = probe.degrees / 180 * kPi;
        const double radius = (PieChartView::innerCircleRadius_ + 90) / 2 + 4; // inside the band, past the ring
        auto seen = picture.colorAt({ center.x + radius * std::cos(angle), center.y + radius * std::sin(angle) });
        EXPECT_NEAR(seen.r, probe.colour.r, 0.05);
        EXPECT_NEAR(seen.g, probe.colour.g, 0.05);
        EXPECT_NEAR(seen.b, probe.colour.b, 0.05);
    }
    // The hole shows the theme's text background.
    auto hole = picture.colorAt(center);
    auto expected = AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_;
    EXPECT_NEAR(hole.r, expected.r, 0.02);
    EXPECT_NEAR(hole.g, expected.g, 0.02);
    EXPECT_NEAR(hole.b, expected.b, 0.02);
    EXPECT_NEAR(donut->ringCircle_()->alpha(), 1, 1e-9) << "the ring faded in";
}

TEST_F(DonutPicture, TheRingsDelayedFadeInIsDroppedWithTheView)
{
    CustomThemes::setCustomThemes();
    std::weak_ptr<PieChartView> gone;
    {
        auto donut = PieChartView::make({ { 0, 0 }, { 300, 240 } });
        donut->setSlices({ 1, 2 });
        donut->setSliceColors({ ui::Color::rgb(1, 0, 0) });
        donut->reloadData();
        gone = donut;
    }
    EXPECT_TRUE(gone.expired()) << "the pending fade-in keeps nothing alive";
    driver.advance(2);
}

} // namespace

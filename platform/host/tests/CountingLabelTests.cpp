#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/View.h"

namespace {

struct ShownLabel {
    host::Driver driver;
    std::shared_ptr<ui::CountingLabel> label = std::make_shared<ui::CountingLabel>(ui::Rect(20, 100, 280, 60));
    int completions = 0;

    ShownLabel()
    {
        auto root = std::make_shared<ui::View>();
        root->setBackgroundColor(ui::Color::white());
        root->addSubview(label);
        label->setCompletionBlock([this] { ++completions; });
        driver.showInWindow(root);
    }
};

// Turns real-time animations on for one test; the test set-up turns them instant again.
struct TimedAnimations {
    TimedAnimations() { ui::Animator::setInstant(false); }
    ~TimedAnimations() { ui::Animator::setInstant(true); }
};

} // namespace

TEST(CountingLabel, FormatsTheNumberWithOneConversion)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    const Case cases[] = {
        { "%0.2f", 3.14159, "3.14" }, { "%.2f", -1234.5, "-1234.50" }, { "%f", 0.5, "0.500000" },
        { "%d", 12.9, "12" }, // whole numbers drop the fraction
        { "%ld", -3.7, "-3" }, { "%05.1f", 2.25, "002.2" }, { "Balance: %.1f%%", 5, "Balance: 5.0%" },
        { "%%%.0f", 7, "%7" }, { "%d", 1e30, "9000000000000000000" }, // kept within the integer's range
    };
    for (const auto& c : cases) {
        auto text = ui::CountingLabel::formatted(c.format, c.value);
        ASSERT_TRUE(text) << c.format;
        EXPECT_EQ(*text, c.text) << c.format;
    }
    // Formats that would read something other than one number are refused.
    for (const char* refused : { "%s", "%n", "%p", "%f and %f", "no number", "%*d", "%.*f", "%", "100%" }) {
        EXPECT_FALSE(ui::CountingLabel::formatted(refused, 1)) << refused;
        ui::CountingLabel label;
        EXPECT_FALSE(label.setFormat(refused)) << refused;
        EXPECT_EQ(label.format(), ui::CountingLabel::kDefaultFormat) << refused;
    }
}

TEST(CountingLabel, InstantCountEndsOnTheExactTargetAndReportsOnce)
{
    ShownLabel s;
    ASSERT_TRUE(s.label->setFormat("%0.2f"));
    s.label->countFrom(10, 1234.5, 0.5);
    s.driver.pumpUntilIdle();
    EXPECT_EQ(s.label->text(), "1234.50");
    EXPECT_DOUBLE_EQ(s.label->currentValue(), 1234.5);
    EXPECT_EQ(s.completions, 1);

    // From the current value, with a block in place of the format; no duration shows it at once.
    s.label->setFormatBlock([](double value) { return "$" + std::to_string(int(value)); });
    s.label->countFromCurrentValueTo(-20, 0);
    EXPECT_EQ(s.label->text(), "$-20");
    EXPECT_EQ(s.completions, 2);
}

TEST(CountingLabel, PassesThroughIntermediateValuesWithTheClock)
{
    TimedAnimations timed;
    ShownLabel s;
    ASSERT_TRUE(s.label->setFormat("%.1f"));
    s.label->setMethod(ui::AnimationCurve::Linear);
    s.label->countFrom(0, 100, 1.0);
    EXPECT_EQ(s.label->text(), "0.0");
    std::vector<double> seen;
    for (int step = 0; step < 4; ++step) {
        s.driver.advance(0.2);
        seen.push_back(s.label->currentValue());
        EXPECT_EQ(s.label->text(), *ui::CountingLabel::formatted("%.1f", seen.back()));
    }
    EXPECT_TRUE(s.label->isCounting());
    EXPECT_EQ(s.completions, 0);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], 20.0 * double(i + 1), 2.0) << "linear counting after " << (i + 1) * 0.2 << " s";
    s.driver.advance(0.3);
    EXPECT_EQ(s.label->text(), "100.0");
    EXPECT_FALSE(s.label->isCounting());
    EXPECT_EQ(s.completions, 1);
}

TEST(CountingLabel, NewCountReplacesARunningOne)
{
    TimedAnimations timed;
    ShownLabel s;
    ASSERT_TRUE(s.label->setFormat("%.0f"));
    s.label->countFrom(0, 1000, 1.0);
    s.driver.advance(0.5);
    double midway = s.label->currentValue();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    // Counting on from where the first count was, down to 5: only the second one finishes.
    s.label->countFromCurrentValueTo(5, 0.3);
    EXPECT_DOUBLE_EQ(s.label->currentValue(), midway);
    s.driver.advance(1.5);
    EXPECT_EQ(s.label->text(), "5");
    EXPECT_EQ(s.completions, 1);
}

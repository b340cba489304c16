#include <cmath>
#include <numbers>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/host/Driver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/ButtonAnimate.h"
#include "interface/FileLogger.h"
#include "interface/GradientView.h"
#include "interface/LoadingScreen.h"
#include "interface/SearchBarAttributes.h"
#include "interface/SegmentedControlCommon.h"
#include "interface/SlantedView.h"
#include "interface/TextContrast.h"
#include "interface/VXButton.h"
#include "interface/VXLoaderFullView.h"
#include "interface/VXMultiPartLabel.h"
#include "interface/VXTableViewCell.h"

namespace {

// Colours read back from a rendering differ from the exact ones by rounding and by how far into a
// gradient the sampled pixel lies.
void expectColorNear(ui::Color actual, ui::Color expected, const std::string& where, double tolerance = 0.03)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

ui::Rect rect(double x, double y, double width, double height)
{
    return { { x, y }, { width, height } };
}

// Shows `view` at its own frame on a plain screen (a window's content would be stretched to fill it).
void showAtOwnSize(host::Driver& driver, const std::shared_ptr<ui::View>& view)
{
    auto holder = std::make_shared<ui::View>();
    holder->addSubview(view);
    driver.showInWindow(holder);
}

} // namespace

TEST(SharedViews, GradientButtonRunsTopToBottomAndTurnsOverWhilePressed)
{
    host::Driver driver("iPhone 6", 1);
    auto button = std::make_shared<VXButton>(rect(0, 0, 100, 100));
    button->setTopColor_(ui::Color::blue());
    button->setBottomColor_(ui::Color::green());
    showAtOwnSize(driver, button);

    auto atRest = driver.renderView(*button);
    expectColorNear(atRest.colorAt({ 50, 0.5 }), ui::Color::blue(), "top at rest");
    expectColorNear(atRest.colorAt({ 50, 99.5 }), ui::Color::green(), "bottom at rest");

    button->setHighlighted(true);
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto pressed = driver.renderView(*button);
    expectColorNear(pressed.colorAt({ 50, 0.5 }), ui::Color::green(), "top while pressed");
    expectColorNear(pressed.colorAt({ 50, 99.5 }), ui::Color::blue(), "bottom while pressed");

    // Made without colours: orange over red.
    VXButton plain;
    EXPECT_EQ(plain.topColor(), ui::Color::orange());
    EXPECT_EQ(plain.bottomColor(), ui::Color::red());
}

TEST(SharedViews, IconCellPartsAreFoundByTag)
{
    VXTableViewCell cell(rect(0, 0, 320, 60));
    auto* icon = dynamic_cast<ui::ImageView*>(cell.viewWithTag(VXTableViewCell::kIconTag));
    auto* title = dynamic_cast<ui::Label*>(cell.viewWithTag(VXTableViewCell::kTitleTag));
    auto* accessory = dynamic_cast<ui::ImageView*>(cell.viewWithTag(VXTableViewCell::kAccessoryTag));
    ASSERT_TRUE(icon && title && accessory);
    EXPECT_EQ(icon->frame(), rect(20, 12.5, 35, 35));
    EXPECT_EQ(title->frame(), rect(70, 0, 240, 60));
    EXPECT_EQ(title->textColor(), ui::Color::white());
    EXPECT_EQ(title->font(), ui::Font::named("Avenir-Book", 20));
    EXPECT_FALSE(accessory->image());
    // The parts belong to the cell itself, not to its content view.
    EXPECT_EQ(icon->superview(), &cell);
    EXPECT_EQ(title->superview(), &cell);
    EXPECT_EQ(accessory->superview(), &cell);
}

TEST(SharedViews, MultiPartLabelPlacesItsPartsSideBySide)
{
    auto label = std::make_shared<VXMultiPartLabel>(rect(0, 0, 300, 40));
    label->updateNumberOfLabels(3);
    ASSERT_EQ(label->labels().size(), 3u);
    const auto firstContent = label->contentView();

    const ui::Font big = ui::Font::named("Avenir-Heavy", 24);
    label->setText("Total ", 0);
    label->setTextAndFontAndColor("$42.50", big, ui::Color::red(), 1);
    label->setTextAndColor(" spent", ui::Color::gray(), 2);
    label->setText("ignored", 3); // no fourth part: nothing changes
    label->setText("ignored", -1);

    const auto& parts = label->labels();
    EXPECT_EQ(parts[0]->text(), "Total ");
    EXPECT_EQ(parts[1]->text(), "$42.50");
    EXPECT_EQ(parts[1]->font(), big);
    EXPECT_EQ(parts[1]->textColor(), ui::Color::red());
    EXPECT_EQ(parts[2]->text(), " spent");
    for (int i = 0; i < 3; ++i) {
        const auto frame = parts[std::size_t(i)]->frame();
        EXPECT_GT(frame.size.width, 0) << "part " << i;
        EXPECT_EQ(frame.size.height, 40) << "part " << i;
        const double expectedX
            = i == 0 ? 0 : parts[std::size_t(i) - 1]->frame().origin.x + parts[std::size_t(i) - 1]->frame().size.width;
        EXPECT_DOUBLE_EQ(frame.origin.x, expectedX) << "part " << i;
    }
    EXPECT_GT(parts[1]->frame().size.width, parts[2]->frame().size.width / 2) << "the big part is measured in its font";

    // A new count replaces the content view and its parts.
    label->updateNumberOfLabels(2);
    EXPECT_EQ(label->labels().size(), 2u);
    EXPECT_EQ(firstContent->superview(), nullptr);
    EXPECT_EQ(label->subviews().size(), 1u);
    EXPECT_EQ(label->labels()[0]->text(), "");
}

TEST(SharedViews, GradientViewRunsTopToBottomOrLeftToRight)
{
    host::Driver driver("iPhone 6", 1);
    auto view = std::make_shared<GradientView>(rect(0, 0, 100, 100));
    view->setStartColor(ui::Color::red());
    view->setEndColor(ui::Color::blue());
    showAtOwnSize(driver, view);

    auto bands = driver.renderView(*view);
    expectColorNear(bands.colorAt({ 5, 0.5 }), ui::Color::red(), "top left, horizontal bands");
    expectColorNear(bands.colorAt({ 95, 0.5 }), ui::Color::red(), "top right, horizontal bands");
    expectColorNear(bands.colorAt({ 5, 99.5 }), ui::Color::blue(), "bottom, horizontal bands");

    view->setIsHorizontal(false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto columns = driver.renderView(*view);
    expectColorNear(columns.colorAt({ 0.5, 95 }), ui::Color::red(), "left edge, left to right");
    expectColorNear(columns.colorAt({ 99.5, 5 }), ui::Color::blue(), "right edge, left to right");

    GradientView plain;
    EXPECT_TRUE(plain.isHorizontal());
    EXPECT_EQ(plain.startColor(), ui::Color::white());
    EXPECT_EQ(plain.endColor(), ui::Color::gray());
}

TEST(SharedViews, SlantedViewCutsItsTopAlongTheSlantAndFollowsItsSize)
{
    host::Driver driver("iPhone 6", 1);
    auto holder = std::make_shared<ui::View>(rect(0, 0, 375, 667));
    holder->setBackgroundColor(ui::Color::white());
    auto slanted = std::make_shared<SlantedView>(rect(0, 0, 200, 100));
    slanted->setBackgroundColor(ui::Color::red());
    slanted->setSlantHt(40);
    holder->addSubview(slanted);
    driver.showInWindow(holder);

    auto picture = driver.renderView(*holder);
    expectColorNear(picture.colorAt({ 5, 5 }), ui::Color::white(), "above the slope on the left");
    expectColorNear(picture.colorAt({ 5, 45 }), ui::Color::red(), "below the slope on the left");
    expectColorNear(picture.colorAt({ 195, 3 }), ui::Color::red(), "the right end keeps its top");

    // Wider: the slope runs to the new right edge at the next layout.
    slanted->setFrame(rect(0, 0, 300, 100));
    ASSERT_TRUE(driver.pumpUntilIdle());
    picture = driver.renderView(*holder);
    expectColorNear(picture.colorAt({ 295, 3 }), ui::Color::red(), "new right end");
    expectColorNear(picture.colorAt({ 150, 10 }), ui::Color::white(), "halfway the cut is 20 points deep");
    expectColorNear(picture.colorAt({ 150, 30 }), ui::Color::red(), "under the halfway cut");
}

TEST(SharedViews, FileLoggerIsOneInstanceForAllThreads)
{
    std::vector<const FileLogger*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &FileLogger::instance(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<const FileLogger*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0], &FileLogger::instance());
}

TEST(SharedViews, SearchBarFieldColourGoesToOneFieldPerSubview)
{
    ui::SearchBar bar(rect(0, 0, 375, 56));
    auto wrapper = std::make_shared<ui::View>();
    auto first = std::make_shared<ui::TextField>();
    auto second = std::make_shared<ui::TextField>();
    auto notAField = std::make_shared<ui::Label>();
    wrapper->addSubview(notAField);
    wrapper->addSubview(first);
    wrapper->addSubview(second);
    bar.addSubview(wrapper);
    const auto before = second->backgroundColor();

    changeDefaultBackgroundColor(bar, ui::Color::yellow());
    EXPECT_EQ(bar.searchTextField().backgroundColor(), ui::Color::yellow()) << "the bar's own field";
    EXPECT_EQ(first->backgroundColor(), ui::Color::yellow());
    EXPECT_EQ(second->backgroundColor(), before) << "only the first field under a subview";
    EXPECT_EQ(notAField->backgroundColor(), ui::Color::clear());
}

TEST(SharedViews, FlatSegmentStyleUsesTheTint)
{
    auto control = ui::SegmentedControl::withTitles({ "Week", "Month" });
    control->setTintColor(ui::Color::fromRGBA8(0, 150, 136));
    ensureiOS12Style(*control);
    const auto tint = ui::Color::fromRGBA8(0, 150, 136);
    EXPECT_EQ(control->selectedSegmentTintColor(), tint);
    // The other titles are in the tint as far as it reads on the control's card colour.
    const auto normal = control->titleTextAttributes(ui::ControlState::Normal);
    EXPECT_EQ(normal.color, readableTextColor(control->backgroundColor(), tint));
    ASSERT_TRUE(normal.color);
    EXPECT_GE(contrastRatio(*normal.color, control->backgroundColor()), kMinimumTextContrast);
    EXPECT_EQ(normal.font, ui::Font::systemFontOfSize(13));
    EXPECT_EQ(control->layer().borderWidth(), 1);
    EXPECT_EQ(control->layer().borderColor(), tint);
}

TEST(SharedViews, PulseSpringsTheScaleTwiceAndEnds)
{
    host::Driver driver("iPhone 6", 1);
    ui::Animator::setInstant(false);
    auto button = std::make_shared<ui::Button>(ui::ButtonType::System, rect(100, 100, 80, 40));
    driver.showInWindow(button);

    pulsate(*button);
    EXPECT_EQ(button->layer().animationKeys(), std::vector<std::string> { "pulse" });
    driver.advance(0.1);
    auto scale = button->layer().presentationValue("transform.scale");
    ASSERT_TRUE(scale);
    EXPECT_GE(*scale, 0.95);
    EXPECT_LE(*scale, 1.0);
    // Two passes, each 0.2 s there and 0.2 s back.
    driver.advance(0.6);
    EXPECT_TRUE(button->layer().presentationValue("transform.scale")) << "still in its second pass";
    driver.advance(0.2);
    EXPECT_FALSE(button->layer().hasAnimations());

    auto view = std::make_shared<ui::View>();
    pulsateView(view);
    EXPECT_EQ(view->layer().animationKeys(), std::vector<std::string> { "pulse" });
    pulsateView(nullptr); // nothing to pulse
}

TEST(SharedViews, FullLoaderStartsHiddenFadesInAndOut)
{
    host::Driver driver("iPhone 6", 1);
    auto loader = std::make_shared<VXLoaderFullView>(rect(0, 0, 375, 667));
    ASSERT_TRUE(loader->bgView()) << "the interface file loads";
    ASSERT_TRUE(loader->loaderContainer());
    ASSERT_TRUE(loader->loaderImageView());
    EXPECT_EQ(loader->loaderContainer()->layer().cornerRadius(), 10);
    EXPECT_TRUE(loader->loaderImageView()->image());
    EXPECT_EQ(
        loader->loaderImageView()->tintColor(), AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    driver.showInWindow(loader);
    EXPECT_TRUE(loader->isHidden());
    EXPECT_EQ(loader->bgView()->frame(), rect(0, 0, 375, 667));
    EXPECT_EQ(loader->loaderContainer()->center(), (ui::Point { 187.5, 333.5 }));

    ui::Animator::setInstant(false);
    loader->startLoader();
    EXPECT_FALSE(loader->isHidden());
    driver.advance(0.35);
    EXPECT_EQ(loader->presentation().alpha, 1);

    loader->stopLoader();
    driver.advance(0.1);
    EXPECT_FALSE(loader->isHidden()) << "still fading out";
    loader->startLoader(); // a start during the fade-out wins over it
    driver.advance(1);
    EXPECT_FALSE(loader->isHidden());

    loader->stopLoader();
    driver.advance(1);
    EXPECT_TRUE(loader->isHidden());

    loader->setLoaderColor(ui::Color::red(), ui::Color::blue());
    EXPECT_EQ(loader->loaderImageView()->tintColor(), ui::Color::red());
    loader->resetColor();
    EXPECT_EQ(
        loader->loaderImageView()->tintColor(), AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
}

TEST(SharedViews, FullLoaderSpinsOneChainAndEndsWithOneEaseOutStep)
{
    host::Driver driver("iPhone 6", 1);
    ui::Animator::setInstant(false);
    auto loader = std::make_shared<VXLoaderFullView>(rect(0, 0, 375, 667));
    driver.showInWindow(loader);

    loader->startSpin();
    loader->startSpin(); // already turning: no second chain
    EXPECT_EQ(loader->spinSteps(), 1);
    driver.advance(1.25); // two more quarter turns, one after the other
    EXPECT_EQ(loader->spinSteps(), 3);

    loader->stopSpin();
    const int stepsAtStop = loader->spinSteps();
    driver.advance(3);
    EXPECT_EQ(loader->spinSteps(), stepsAtStop + 1) << "the running step ends, then one eased-out step";
    EXPECT_FALSE(loader->animating());

    // Quarter turns add up: four steps make a whole turn.
    const auto turned = loader->loaderImageView()->transform();
    const double angle = std::atan2(turned.b, turned.a);
    const double quarters = std::round(angle / (std::numbers::pi / 2));
    EXPECT_NEAR(angle, quarters * std::numbers::pi / 2, 1e-9);
    EXPECT_EQ((int(quarters) % 4 + 4) % 4, loader->spinSteps() % 4);
}

TEST(SharedViews, LoadingScreenSaysWhatItWaitsFor)
{
    host::Driver driver("iPhone 6", 1);
    auto screen = std::make_shared<LoadingScreen>(rect(0, 0, 320, 568));
    driver.showInWindow(screen);
    auto message = std::dynamic_pointer_cast<ui::Label>(
        driver.find("Migrating existing data into this App. This may take sometime."));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->frame(), rect(15, 198, 290, 60));
    EXPECT_EQ(message->numberOfLines(), 2);
    EXPECT_EQ(message->textColor(), ui::Color::white());
    ASSERT_TRUE(driver.find("PLEASE WAIT …"));
    ASSERT_TRUE(driver.find("Loading"));
    bool spinning = false;
    for (const auto& subview : screen->subviews())
        if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(subview))
            spinning = spinner->isAnimating() && !spinner->isHidden();
    EXPECT_TRUE(spinning);
    auto picture = driver.renderView(*screen);
    expectColorNear(picture.colorAt({ 5, 5 }), ui::Color::black(), "dark backdrop", 0.1);
}

#include <thread>

#include <gtest/gtest.h>

#include "platform/gfx/Text.h"
#include "platform/host/Driver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/DeleteTableViewCell.h"
#include "interface/LoaderView.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/SyncIndicatorView.h"
#include "interface/TextContrast.h"
#include "interface/VXBackButton.h"
#include "interface/VXShadowTableViewCell.h"
#include "interface/VlxNavBarBottomLine.h"
#include "interface/VlxSegmentControl.h"

namespace {

std::shared_ptr<AppTheme> useTheme(const char* name)
{
    AppThemeConfig::instance().setTheme(name);
    return AppThemeConfig::instance().getTheme();
}

std::string frameText(const ui::Rect& r)
{
    auto n = [](double v) {
        auto text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    };
    return "(" + n(r.origin.x) + ", " + n(r.origin.y) + ", " + n(r.size.width) + ", " + n(r.size.height) + ")";
}

} // namespace

TEST(SharedControls, BackButtonPutsTheTitleAfterTheArrow)
{
    auto theme = useTheme("Emerald Dark");
    auto button = std::make_shared<VXBackButton>(ui::Rect { { 0, 0 }, { 100, 44 } }, "Back");
    const auto arrow = ui::Image::named("back")->size();
    const double titleX = 12 + arrow.width + 5;
    EXPECT_EQ(frameText(button->backImageView().frame()), frameText({ { 12, (44 - arrow.height) / 2 }, arrow }));
    EXPECT_EQ(frameText(button->backBtnLbl().frame()), frameText({ { titleX, 0 }, { 100 - titleX, 44 } }));
    EXPECT_EQ(button->backBtnLbl().text(), "Back");
    EXPECT_EQ(button->backBtnLbl().textColor(), theme->fg_color_set_.theme_font_color_);
    EXPECT_EQ(button->backImageView().tintColor(), theme->fg_color_set_.theme_font_color_);
    EXPECT_EQ(button->backImageView().image()->renderingMode(), ui::ImageRenderingMode::AlwaysTemplate);

    button->setBackImgColor(ui::Color::red());
    button->setLabelColor(ui::Color::blue());
    EXPECT_EQ(button->backImageView().tintColor(), ui::Color::red());
    EXPECT_EQ(button->backBtnLbl().textColor(), ui::Color::blue());

    // The whole button is the tap target, the arrow and the title included.
    host::Driver driver;
    auto host = std::make_shared<ui::View>();
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    host->addSubview(button);
    driver.showInWindow(host);
    driver.tapAt({ 14, 22 });
    driver.tapAt({ 80, 22 });
    EXPECT_EQ(taps, 2);
}

TEST(SharedControls, TitleLabelAndBottomLineTakeTheThemeWhenMade)
{
    auto light = useTheme("Tallibo Light");
    NavBarTitleLabel title;
    EXPECT_EQ(frameText(title.frame()), "(0, 0, 375, 44)") << "as wide as the screen without a key window";
    EXPECT_EQ(title.textColor(), light->fg_color_set_.text_font_color_);
    EXPECT_EQ(title.textAlignment(), ui::TextAlignment::Center);
    EXPECT_TRUE(title.adjustsFontSizeToFitWidth());
    EXPECT_EQ(title.font().pointSize(), 20);

    auto dark = useTheme("Fuchsia Dark");
    VlxNavBarBottomLine line({ { 0, 63 }, { 375, 1 } });
    EXPECT_EQ(line.backgroundColor(), dark->bg_color_set_.text_bg_color_);
    EXPECT_EQ(title.textColor(), light->fg_color_set_.text_font_color_) << "made views keep their colours";
}

// Used to go wrong: a title of a 10,000-character account name shrank to a dotted hairline.
// A long title shrinks only to a readable size and is cut with "…"; a short one keeps its size.
TEST(SharedControls, TitleLabelCutsALongTitleInsteadOfShrinkingItAway)
{
    useTheme("Tallibo Light");
    struct Case {
        std::string title;
        bool cut;
    };
    const Case cases[] = {
        { "Euro Savings", false },
        { std::string(10000, 'W'), true },
        { std::string(2500, 'x') + " " + std::string(2500, 'y'), true },
    };
    for (const auto& c : cases) {
        NavBarTitleLabel title;
        title.setFrame({ { 0, 0 }, { 200, 44 } });
        title.setText(c.title);
        const auto shown = gfx::measureText(title.text(), title.textStyle(), title.bounds().size);
        const auto label = c.title.substr(0, 20);
        EXPECT_EQ(shown.isTruncated, c.cut) << label;
        EXPECT_EQ(shown.lineCount, 1) << label;
        EXPECT_GE(shown.fontScale, NavBarTitleLabel::kMinimumScaleFactor - 1e-9) << label;
        EXPECT_GE(title.font().pointSize() * shown.fontScale, 12) << label << ": still readable";
    }
}

TEST(SharedControls, SegmentControlFiresAgainOnTheSelectedSegment)
{
    host::Driver driver;
    auto host = std::make_shared<ui::View>();
    auto vlx = std::make_shared<VlxSegmentControl>(
        std::vector<ui::SegmentedControl::Item> { { "Week", nullptr }, { "Month", nullptr } });
    auto plain = ui::SegmentedControl::withTitles({ "Week", "Month" });
    vlx->setFrame({ { 20, 100 }, { 200, 30 } });
    plain->setFrame({ { 20, 200 }, { 200, 30 } });
    int vlxChanges = 0, plainChanges = 0;
    vlx->addAction([&](ui::Control&) { ++vlxChanges; }, ui::ControlEvents::ValueChanged);
    plain->addAction([&](ui::Control&) { ++plainChanges; }, ui::ControlEvents::ValueChanged);
    host->addSubview(vlx);
    host->addSubview(plain);
    driver.showInWindow(host);

    driver.tapAt({ 70, 115 }); // first segment, not selected yet
    EXPECT_EQ(vlx->selectedSegmentIndex(), 0);
    EXPECT_EQ(vlxChanges, 1);
    driver.tapAt({ 70, 115 }); // the same segment again
    EXPECT_EQ(vlxChanges, 2);
    driver.tapAt({ 170, 115 }); // another segment: once, as the plain control does
    EXPECT_EQ(vlx->selectedSegmentIndex(), 1);
    EXPECT_EQ(vlxChanges, 3);

    driver.tapAt({ 70, 215 });
    driver.tapAt({ 70, 215 });
    EXPECT_EQ(plainChanges, 1) << "the plain control stays quiet on its selected segment";
}

TEST(SharedControls, DeleteCellCentresItsLabelAndDropsHairlines)
{
    auto theme = useTheme("Aqua Dark");
    auto cell = std::make_shared<DeleteTableViewCell>(
        ui::TableViewCellStyle::Default, "Delete", ui::Rect { { 0, 0 }, { 320, 50 } });
    EXPECT_EQ(frameText(cell->deleteLabel().frame()), "(20, 0, 280, 50)");
    EXPECT_EQ(cell->deleteLabel().text(), "Delete");
    // The red of a destructive action, as far as it reads on the card (lighter on a dark theme).
    const auto red = cell->deleteLabel().textColor();
    EXPECT_EQ(red, readableTextColor(theme->bg_color_set_.text_bg_color_, ui::Color::fromRGBA8(244, 24, 24)));
    EXPECT_GE(contrastRatio(red, theme->bg_color_set_.text_bg_color_), kMinimumTextContrast);
    EXPECT_GT(red.r, red.g + 0.2) << "still red";
    EXPECT_EQ(cell->backgroundColor(), theme->bg_color_set_.non_text_bg_color_);
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);

    auto hairline = std::make_shared<ui::View>(ui::Rect { { 0, 49.5 }, { 320, 0.5 } }); // one pixel at scale 2
    auto thin = std::make_shared<ui::View>(ui::Rect { { 0, 48 }, { 320, 1 } }); // two pixels
    cell->addSubview(hairline);
    cell->addSubview(thin);
    EXPECT_EQ(hairline->alpha(), 0);
    EXPECT_EQ(thin->alpha(), 1);

    // The table's own separator stays invisible after the table lays the row out.
    host::Driver driver;
    driver.showInWindow(cell);
    int hairlines = 0;
    for (const auto& subview : cell->subviews()) {
        if (subview->frame().size.height == 0.5) {
            ++hairlines;
            EXPECT_EQ(subview->alpha(), 0);
        }
    }
    EXPECT_EQ(hairlines, 2) << "ours and the table's separator";
}

namespace {

class SectionsSource : public ui::TableViewDataSource {
public:
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 1 : 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override
    {
        return std::make_shared<ui::TableViewCell>();
    }
};

} // namespace

TEST(SharedControls, ShadowGoesUnderTheLastRowOfEachSection)
{
    auto source = std::make_shared<SectionsSource>();
    ui::TableView table({ { 0, 0 }, { 320, 400 } }, ui::TableViewStyle::Grouped);
    table.setDataSource(source);
    table.reloadData();

    struct Case {
        const char* theme;
        ui::Color shadow;
    };
    for (const Case& c : { Case { "Tallibo Dark", ui::Color::white() }, Case { "Purple Light", ui::Color::black() } }) {
        useTheme(c.theme);
        std::string shadows;
        for (auto path : { ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(0, 1), ui::IndexPath::forRow(1, 1),
                 ui::IndexPath::forRow(2, 1) }) {
            ui::View cell;
            cell.layer().setShadowOpacity(0.5); // a reused cell that had a shadow
            auto& result = VXShadowTableViewCell::setShadowForCell(table, cell, path);
            EXPECT_EQ(&result, &cell);
            shadows += path.description() + "=" + std::to_string(int(cell.layer().shadowOpacity() * 10)) + " ";
            if (cell.layer().shadowOpacity() > 0) {
                EXPECT_EQ(cell.layer().shadowColor(), c.shadow) << c.theme;
                EXPECT_EQ(cell.layer().shadowRadius(), 3);
                EXPECT_EQ(cell.layer().shadowOffset(), (ui::Size { 0, 3 }));
            }
        }
        EXPECT_EQ(shadows, "0.0=1 1.0=0 1.1=0 1.2=1 ") << c.theme;
    }

    ui::View view;
    VXShadowTableViewCell::setMinimumShadowForCell(table, view, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(view.layer().shadowRadius(), 0.25);
    EXPECT_EQ(view.layer().shadowOffset(), (ui::Size { 0, 0.25 }));
}

TEST(SharedControls, LoaderRingIsCentredTurningAndShownFromAnyThread)
{
    auto theme = useTheme("Tangerine Dark");
    host::Driver driver;
    auto host = std::make_shared<ui::View>();
    auto loader = std::make_shared<LoaderView>(ui::Rect { { 50, 50 }, { 100, 100 } });
    host->addSubview(loader);
    driver.showInWindow(host);

    auto& ring = loader->loaderImgView();
    EXPECT_EQ(frameText(ring.frame()), "(27, 27, 46, 46)");
    EXPECT_EQ(ring.tintColor(), theme->fg_color_set_.theme_font_color_);
    EXPECT_TRUE(ring.isHidden());
    EXPECT_EQ(ring.layer().animationKeys(), std::vector<std::string> { "Spin" });
    EXPECT_FALSE(loader->isUserInteractionEnabled()) << "touches pass through";

    std::thread([&] { loader->showLoader(); }).join();
    EXPECT_TRUE(ring.isHidden()) << "queued, not done on the spot";
    driver.pumpUntilIdle();
    EXPECT_FALSE(ring.isHidden());
    EXPECT_EQ(ring.layer().animationKeys(), std::vector<std::string> { "Spin" }) << "still turning";

    loader->hideLoader();
    driver.pumpUntilIdle();
    EXPECT_TRUE(ring.isHidden());
}

TEST(SharedControls, SyncBannerDropsInHoldsAndSlidesBack)
{
    ui::Animator::setInstant(false);
    host::Driver driver;
    auto host = std::make_shared<ui::View>();
    auto banner = std::make_shared<SyncIndicatorView>(ui::Rect { { 0, 0 }, { 375, 0 } });
    host->addSubview(banner);
    driver.showInWindow(host);
    EXPECT_EQ(frameText(banner->frame()), "(0, -44, 375, 44)");
    EXPECT_EQ(banner->tag(), 11114);
    EXPECT_EQ(banner->viewWithTag(111115), &banner->spinner());
    EXPECT_EQ(banner->viewWithTag(111116), &banner->textLabel());

    banner->show("Syncing…");
    EXPECT_EQ(banner->textLabel().text(), "Syncing…");
    driver.advance(0.6);
    EXPECT_EQ(banner->presentation().center.y, 22) << "dropped in";
    EXPECT_TRUE(banner->spinner().isAnimating());
    driver.advance(1.3);
    EXPECT_EQ(banner->presentation().center.y, 22) << "held";
    driver.advance(0.8);
    EXPECT_EQ(frameText(banner->frame()), "(0, -44, 375, 44)");
    EXPECT_EQ(banner->presentation().center.y, -22) << "back above the top edge";
    EXPECT_FALSE(banner->spinner().isAnimating());
    EXPECT_TRUE(banner->spinner().isHidden());
}

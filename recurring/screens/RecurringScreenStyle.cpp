#include "recurring/screens/RecurringScreenStyle.h"

#include <cmath>

#include "platform/base/DateFormatter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/VlxNavBarBottomLine.h"
#include "interface/pickers/EntryBackButton.h"

namespace {

// The value box's hairline border and its corners.
constexpr double kValueBoxBorder = 0.33;
constexpr double kValueBoxRadius = 5;
// The spinner sits near the top middle of a phone screen, over the value box.
const ui::Rect kIndicatorFrame { { 150, 110 }, { 20, 20 } };

} // namespace

void RecurringScreenStyle::dressScreen(ui::ViewController& screen, std::function<void()> back)
{
    screen.setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    screen.view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    if (auto* navigation = screen.navigationController()) {
        auto& bar = navigation->navigationBar();
        auto line = std::make_shared<VlxNavBarBottomLine>(
            ui::Rect { { 0, bar.bounds().size.height - 1 }, { bar.bounds().size.width, 1 } });
        line->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
        bar.addSubview(line);
    }
    auto button = EntryBackButton::make("Back", std::move(back));
    button->setAccessibilityIdentifier("BackButton");
    screen.navigationItem().setLeftBarButtonItem(button);
}

void RecurringScreenStyle::styleTable(ui::TableView& table)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto& layer = table.layer();
    layer.setShadowColor(ui::Color::black());
    layer.setShadowRadius(3);
    layer.setShadowOffset({ 0, 3 });
    layer.setShadowOpacity(0.1);
    table.setBackgroundView(nullptr);
    table.setBackgroundColor(ui::Color::clear());
    table.setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    table.setTableFooterView(std::make_shared<ui::View>());
}

std::shared_ptr<ui::TableView> RecurringScreenStyle::addTable(ui::ViewController& screen, TableWidth width,
    std::weak_ptr<ui::TableViewDataSource> dataSource, std::weak_ptr<ui::TableViewDelegate> delegate)
{
    auto bounds = screen.view()->bounds().size;
    bool followsView = width == TableWidth::FollowsView;
    auto table = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 },
            { followsView ? bounds.width : AppCentral::instance().appScreenWidth(), std::floor(bounds.height) } },
        ui::TableViewStyle::InsetGrouped);
    table->setAutoresizingMask(followsView ? ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight
                                           : ui::AutoresizingMask::FlexibleHeight);
    styleTable(*table);
    table->setDataSource(std::move(dataSource));
    table->setDelegate(std::move(delegate));
    screen.view()->addSubview(table);
    return table;
}

void RecurringScreenStyle::popBack(ui::ViewController& screen)
{
    auto* navigation = screen.navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}

void RecurringScreenStyle::styleValueBox(ui::View& box)
{
    auto theme = AppThemeConfig::instance().getTheme();
    box.setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    box.layer().setBorderColor(theme->bg_color_set_.non_text_bg_color_);
    box.layer().setBorderWidth(kValueBoxBorder);
    box.layer().setCornerRadius(kValueBoxRadius);
}

std::shared_ptr<ui::ActivityIndicatorView> RecurringScreenStyle::addActivityIndicator(ui::ViewController& screen)
{
    auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Medium);
    indicator->setFrame(kIndicatorFrame);
    screen.view()->addSubview(indicator);
    return indicator;
}

std::shared_ptr<ui::ImageView> RecurringScreenStyle::arrowView()
{
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("rightArrow.png"));
    arrow->setHighlightedImage(ui::Image::named("rightArrow.png"));
    return arrow;
}

std::shared_ptr<ui::Label> RecurringScreenStyle::headerLabel(const std::string& title, double width)
{
    std::string upper = title;
    for (auto& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    auto label = std::make_shared<ui::Label>(ui::Rect { { 20, 8 }, { width, 20 } });
    label->setFont(ui::Font::named("Avenir-Heavy", 17));
    label->setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.detail_text_font_color_);
    label->setText(upper);
    return label;
}

std::string RecurringScreenStyle::mediumDate(base::Date date)
{
    base::DateFormatter medium;
    medium.setDateStyle(base::DateStyle::Medium);
    medium.setTimeStyle(base::DateStyle::None);
    return medium.stringFromDate(date);
}

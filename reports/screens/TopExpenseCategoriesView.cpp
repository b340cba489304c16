#include "reports/screens/TopExpenseCategoriesView.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "accounts/AmountFormatter.h"
#include "history/AccountControl.h"
#include "interface/AppTheme.h"
#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/PopupLayout.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/TopExpenseCategoryTableViewCell.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr double kHeaderDateHeight = 30;
constexpr double kChartHeight = 250;
constexpr double kChartGap = 15; // the labels above the donut stay clear of the caption
constexpr double kOtherHeaderHeight = 50;
constexpr double kOpenScale = 0.4;
const char* const kTopCategoryCellIdentifier = "kCellIdentifier";
// The markers of the rows past the top ones, and the slice they make together.
constexpr ui::Color kOtherRowColor = ui::Color::withWhite(0.9);

using reports::detail::theme;

} // namespace

std::shared_ptr<TopExpenseCategoriesView> TopExpenseCategoriesView::make(
    const ui::Rect& frame, bool isCategory, base::Date date, std::int64_t selectedFilterType)
{
    auto view = std::make_shared<TopExpenseCategoriesView>(frame, isCategory, date, selectedFilterType);
    view->setup();
    return view;
}

TopExpenseCategoriesView::TopExpenseCategoriesView(
    const ui::Rect& frame, bool isCategory, base::Date date, std::int64_t selectedFilterType)
    : ui::View(frame)
    , iscategory_(isCategory)
    , selectedDate_(date)
    , selectedFilterType_(selectedFilterType)
    , sliceColors_(getSliceColors())
{
}

std::vector<ui::Color> TopExpenseCategoriesView::getSliceColors()
{
    return { ui::Color::fromRGBA8(79, 224, 156), ui::Color::fromRGBA8(230, 242, 109),
        ui::Color::fromRGBA8(68, 153, 227), ui::Color::fromRGBA8(255, 106, 77), ui::Color::fromRGBA8(110, 219, 243),
        ui::Color::fromRGBA8(227, 113, 191), ui::Color::fromRGBA8(255, 184, 44), ui::Color::fromRGBA8(203, 128, 255) };
}

void TopExpenseCategoriesView::setup()
{
    std::weak_ptr<TopExpenseCategoriesView> weak = std::static_pointer_cast<TopExpenseCategoriesView>(sharedView());
    setAccessibilityIdentifier("topCategories.popup");
    bgView_ = std::make_shared<ui::View>();
    addSubview(bgView_);
    popupView_ = std::make_shared<ui::View>();
    bgView_->addSubview(popupView_);
    navView_ = std::make_shared<ui::View>();
    navView_->layer().setShadowColor(ui::Color::black());
    navView_->layer().setShadowOpacity(0.1);
    navView_->layer().setShadowOffset({ 0, 2.5 });
    navView_->layer().setShadowRadius(5);
    bgView_->addSubview(navView_);
    navTitleLabel_value_ = std::make_shared<ui::Label>();
    navTitleLabel_value_->setFont(ui::Font::named("Avenir-Heavy", 17));
    navTitleLabel_value_->setTextAlignment(gfx::TextAlignment::Center);
    navTitleLabel_value_->setText(iscategory_ ? "Top Categories" : "Top Expenses");
    navView_->addSubview(navTitleLabel_value_);
    doneBtn_ = std::make_shared<ui::Button>();
    doneBtn_->setTitle(base::L("Done"));
    doneBtn_->setAccessibilityIdentifier("topCategories.done");
    doneBtn_->addAction(
        [weak](ui::Control&) {
            if (auto popup = weak.lock())
                popup->closeButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    navView_->addSubview(doneBtn_);

    // The caption and the donut head the list and scroll with it.
    tableView_value_ = std::make_shared<ui::TableView>(ui::Rect {}, ui::TableViewStyle::InsetGrouped);
    tableView_value_->setAccessibilityIdentifier("topCategories.list");
    tableView_value_->layer().setShadowColor(ui::Color::black());
    tableView_value_->layer().setShadowRadius(3);
    tableView_value_->layer().setShadowOffset({ 0, 3 });
    tableView_value_->layer().setShadowOpacity(0.1);
    tableView_value_->setRowHeight(ui::TableView::kAutomaticDimension);
    tableView_value_->setEstimatedRowHeight(40);
    auto self = std::static_pointer_cast<TopExpenseCategoriesView>(sharedView());
    tableView_value_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_value_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_value_->registerCellClass(kTopCategoryCellIdentifier,
        [] { return std::make_shared<TopExpenseCategoryTableViewCell>(kTopCategoryCellIdentifier); });
    auto head = std::make_shared<ui::View>(
        ui::Rect { { 0, 0 }, { bounds().size.width, kHeaderDateHeight + kChartGap + kChartHeight + 20 } });
    headerDateLabel_value_
        = std::make_shared<ui::Label>(ui::Rect { { 0, 5 }, { bounds().size.width, kHeaderDateHeight } });
    headerDateLabel_value_->setTextAlignment(gfx::TextAlignment::Center);
    headerDateLabel_value_->setFont(ui::Font::named("Avenir-Medium", 16));
    headerDateLabel_value_->setAccessibilityIdentifier("topCategories.date");
    head->addSubview(headerDateLabel_value_);
    pieChartView_value_
        = PieChartView::make({ { 0, kHeaderDateHeight + kChartGap }, { bounds().size.width, kChartHeight } });
    pieChartView_value_->setAccessibilityIdentifier("topCategories.chart");
    head->addSubview(pieChartView_value_);
    tableView_value_->setTableHeaderView(head);
    popupView_->addSubview(tableView_value_);

    setColors();
    if (auto period = AccountControl().getStartEndDate(selectedDate_, int(selectedFilterType_))) {
        base::trace("Date String " + period->datestring);
        headerDateLabel_value_->setText(period->datestring);
    }
    setNeedsLayout();
    openInAnimation();
}

void TopExpenseCategoriesView::setColors()
{
    const auto current = theme();
    bgView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    popupView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_value_->setBackgroundColor(ui::Color::clear());
    navView_->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    doneBtn_->setTitleColor(current->fg_color_set_.theme_font_color_);
    navTitleLabel_value_->setTextColor(current->fg_color_set_.text_font_color_);
    headerDateLabel_value_->setTextColor(current->fg_color_set_.text_font_color_);
}

void TopExpenseCategoriesView::layoutSubviews()
{
    const auto size = bounds().size;
    const double top = safeAreaInsets().top;
    bgView_->setBounds({ { 0, 0 }, size });
    bgView_->setCenter({ size.width / 2, size.height / 2 });
    navView_->setFrame({ { 0, 0 }, { size.width, top + PopupLayout::kTitleBarHeight } });
    navTitleLabel_value_->setFrame({ { 80, top }, { size.width - 160, PopupLayout::kTitleBarHeight } });
    doneBtn_->setFrame({ { size.width - 80, top }, { 80, PopupLayout::kTitleBarHeight } });
    popupView_->setFrame({ { 0, top + PopupLayout::kTitleBarHeight },
        { size.width, size.height - top - PopupLayout::kTitleBarHeight } });
    tableView_value_->setFrame({ { 0, 0 }, popupView_->bounds().size });
}

void TopExpenseCategoriesView::loadView(const std::vector<HomeViewData>& rows)
{
    top_.clear();
    others_.clear();
    std::vector<double> slices;
    base::Decimal rest; // what the rows past the top ones add up to
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < kTopRows) {
            top_.push_back(rows[i]);
            slices.push_back(rows[i].amount_.toDouble());
        } else {
            others_.push_back(rows[i]);
            rest = rest + rows[i].amount_;
        }
    }
    // The rest is one grey slice, so that each share is one of all the period's spending.
    pieChartView_value_->setSlices(std::move(slices), sliceColors_, rest.toDouble(), kOtherRowColor);
    pieChartView_value_->reloadData();
    tableView_value_->reloadData();
    logSlices();
}

void TopExpenseCategoriesView::logSlices() const
{
    // "Top list shown: Rent 86.0%, Food 2.0%, Others 1.5%": the labels the chart draws, for the
    // real-window tests. A slice too thin for its label shows none.
    std::string line = "Top list shown:";
    const auto& layers = pieChartView_value_->pieChart()->sliceLayers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto name = i < top_.size() ? top_[i].categoryName_ : std::string("Others");
        line += (i == 0 ? " " : ", ") + name + " " + layers[i]->label.text;
    }
    base::trace(line);
}

int TopExpenseCategoriesView::numberOfSectionsInTableView(ui::TableView&)
{
    return others_.empty() ? 1 : 2;
}

int TopExpenseCategoriesView::numberOfRowsInSection(ui::TableView&, int section)
{
    return int(section == 0 ? top_.size() : others_.size());
}

std::optional<double> TopExpenseCategoriesView::heightForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? 0.0 : kOtherHeaderHeight;
}

std::shared_ptr<ui::View> TopExpenseCategoriesView::viewForHeaderInSection(ui::TableView& tableView, int section)
{
    const double width = tableView.bounds().size.width;
    auto header = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, kOtherHeaderHeight } });
    auto label = std::make_shared<ui::Label>(ui::Rect { { 20, 20 }, { width - 40, 30 } });
    label->setFont(ui::Font::named("Avenir-Heavy", 13));
    label->setTextColor(theme()->fg_color_set_.text_font_color_);
    if (section == 0)
        label->setText(base::L(iscategory_ ? "TOP EXPENSE CATEGORIES" : "TOP EXPENSES"));
    else
        label->setText(base::L(iscategory_ ? "OTHER EXPENSE CATEGORIES" : "OTHER EXPENSES"));
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> TopExpenseCategoriesView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = std::dynamic_pointer_cast<TopExpenseCategoryTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kTopCategoryCellIdentifier));
    if (!cell)
        cell = std::make_shared<TopExpenseCategoryTableViewCell>(kTopCategoryCellIdentifier);
    cell->setBackgroundColor(ui::Color::clear());
    cell->textLabel_().setFont(ui::Font::named("Avenir-Medium", 16));
    cell->detailTextLabel_().setFont(ui::Font::named("Avenir-Medium", 16));
    cell->textLabel_().setTextColor(current->fg_color_set_.text_font_color_);
    cell->detailTextLabel_().setTextColor(current->fg_color_set_.detail_text_font_color_);
    cell->subTitle_().setTextColor(current->fg_color_set_.detail_text_font_color_);
    cell->contentView_().setBackgroundColor(current->bg_color_set_.text_bg_color_);
    const bool top = indexPath.section == 0;
    const auto& row = (top ? top_ : others_).at(std::size_t(indexPath.row));
    auto icon = ExpenseCategoryIconContainer::instance().getImageFrom(row.icon_idx_);
    cell->imageView_().setImage(icon ? icon->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    cell->imageView_().setTintColor(current->fg_color_set_.theme_font_color_);
    cell->textLabel_().setText(row.categoryName_);
    cell->detailTextLabel_().setText(AmountFormatter::amountText(amountFormatter_.get(), row.amount_));
    if (top) {
        cell->subTitle_().setText(row.date_ ? VXDateTimeUtils().stringFromDate(*row.date_) : "");
        cell->sliceView_().setBackgroundColor(sliceColors_[std::size_t(indexPath.row) % sliceColors_.size()]);
    } else {
        cell->subTitle_().setText("");
        cell->sliceView_().setBackgroundColor(kOtherRowColor);
    }
    cell->setNeedsLayout();
    return cell;
}

void TopExpenseCategoriesView::closeButtonTapped()
{
    closeInAnimation();
}

void TopExpenseCategoriesView::openInAnimation()
{
    bgView_->setTransform(bgView_->transform().scaled(kOpenScale, kOpenScale));
    bgView_->setAlpha(0);
    auto view = bgView_;
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 1.0, 0.8, ui::AnimationOptions::CurveLinear, [view] {
        view->setTransform({});
        view->setAlpha(1);
    });
}

void TopExpenseCategoriesView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto view = bgView_;
    std::weak_ptr<TopExpenseCategoriesView> weak = std::static_pointer_cast<TopExpenseCategoriesView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [view] {
            view->setTransform(view->transform().scaled(kOpenScale, kOpenScale));
            view->setAlpha(0);
        },
        [weak](bool) {
            if (auto popup = weak.lock())
                popup->removeFromSuperview();
        });
}

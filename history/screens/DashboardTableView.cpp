#include "history/screens/DashboardTableView.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/NoDestructor.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "history/screens/AccountTableFilterView.h"
#include "history/screens/DashboardTableViewCell.h"
#include "history/screens/DashboardTableViewDelegate.h"
#include "history/screens/DashboardTopListOpener.h"
#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/ThemedTableViewCell.h"

namespace {

constexpr double kCaptionHeight = 48;
constexpr double kTitlesHeight = 26;
constexpr double kArrowButtonSize = 44;
constexpr double kPanelInset = 10;

std::shared_ptr<DashboardTopListOpener>& topListOpener()
{
    static base::NoDestructor<std::shared_ptr<DashboardTopListOpener>> opener;
    return *opener;
}

std::shared_ptr<ui::Button> arrowButton(const char* image, const char* identifier, const char* label)
{
    auto button = std::make_shared<ui::Button>();
    if (auto picture = ui::Image::named(image))
        button->setImage(picture->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    button->setAccessibilityIdentifier(identifier);
    button->setAccessibilityLabel(base::L(label));
    return button;
}

std::shared_ptr<ui::Label> caption(const char* text)
{
    auto label = std::make_shared<ui::Label>();
    label->setText(base::L(text));
    label->setFont(ui::Font::named("Avenir-Medium", 14));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::TableView> shortTable(const char* identifier)
{
    auto table = std::make_shared<ui::TableView>(ui::Rect {}, ui::TableViewStyle::Plain);
    table->setRowHeight(DashboardTableView::kRowHeight);
    table->setEstimatedRowHeight(DashboardTableView::kRowHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setAccessibilityIdentifier(identifier);
    return table;
}

} // namespace

void DashboardTableView::setTopListOpener(std::shared_ptr<DashboardTopListOpener> opener)
{
    topListOpener() = std::move(opener);
}

std::shared_ptr<DashboardTableView> DashboardTableView::create(const ui::Rect& frame)
{
    auto panel = std::make_shared<DashboardTableView>(frame);
    panel->setup();
    return panel;
}

DashboardTableView::DashboardTableView(const ui::Rect& frame)
    : ui::View(frame)
    , selectedDate_(base::Clock::now())
{
}

void DashboardTableView::setup()
{
    auto self = std::static_pointer_cast<DashboardTableView>(shared_from_this());
    std::weak_ptr<DashboardTableView> weak = self;
    auto on = [weak](void (DashboardTableView::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto panel = weak.lock())
                (panel.get()->*action)();
        };
    };
    bgView_ = std::make_shared<ui::View>(bounds());
    bgView_->layer().setCornerRadius(10);
    bgView_->setClipsToBounds(true);
    addSubview(bgView_);

    dateLabel_ = std::make_shared<ui::Label>();
    dateLabel_->setFont(ui::Font::named("Avenir-Medium", 17));
    dateLabel_->setTextAlignment(ui::TextAlignment::Center);
    dateLabel_->setAdjustsFontSizeToFitWidth(true);
    dateButton_ = std::make_shared<ui::Button>();
    dateButton_->setAccessibilityIdentifier("dashboard.period");
    dateButton_->addAction(on(&DashboardTableView::dateButtonTapped), ui::ControlEvents::TouchUpInside);
    previousDateButton_ = arrowButton("prev_arrow_blue", "dashboard.previous", "Previous");
    previousDateButton_->addAction(on(&DashboardTableView::prevDateButtonTapped), ui::ControlEvents::TouchUpInside);
    nextDateBtn_ = arrowButton("next_arrow_blue", "dashboard.next", "Next");
    nextDateBtn_->addAction(on(&DashboardTableView::nextDateButtonTapped), ui::ControlEvents::TouchUpInside);
    leftTitleLabel_ = caption("Top Categories");
    rightTitleLabel_ = caption("Top Expenses");
    noDataLabel_ = std::make_shared<ui::Label>();
    noDataLabel_->setText(base::L("No expenses in this period"));
    noDataLabel_->setFont(ui::Font::named("Avenir-Book", 16));
    noDataLabel_->setTextAlignment(ui::TextAlignment::Center);
    noDataLabel_->setNumberOfLines(2);
    tableContainerView_ = std::make_shared<ui::View>();
    topExpCategoryTableView_ = shortTable("dashboard.topCategories");
    topExpensesTableView_ = shortTable("dashboard.topExpenses");
    for (const auto& table : { topExpCategoryTableView_, topExpensesTableView_ }) {
        table->setDataSource(self);
        table->setDelegate(self);
        tableContainerView_->addSubview(table);
    }
    tableContainerView_->addSubview(leftTitleLabel_);
    tableContainerView_->addSubview(rightTitleLabel_);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> {
             dateLabel_, dateButton_, previousDateButton_, nextDateBtn_, noDataLabel_, tableContainerView_ })
        bgView_->addSubview(view);
    setDate();
    setColors();
    // Nothing, not even "no expenses", until the screen hands the first lists.
    tableContainerView_->setHidden(true);
    noDataLabel_->setHidden(true);
    layoutSubviews();
}

void DashboardTableView::layoutSubviews()
{
    if (!bgView_)
        return;
    bgView_->setFrame(bounds());
    const auto size = bounds().size;
    previousDateButton_->setFrame({ 4, (kCaptionHeight - kArrowButtonSize) / 2, kArrowButtonSize, kArrowButtonSize });
    nextDateBtn_->setFrame({ size.width - 4 - kArrowButtonSize, (kCaptionHeight - kArrowButtonSize) / 2,
        kArrowButtonSize, kArrowButtonSize });
    const double captionWidth = std::max(0.0, size.width - 2 * (kArrowButtonSize + 8));
    dateLabel_->setFrame({ kArrowButtonSize + 8, 0, captionWidth, kCaptionHeight });
    dateButton_->setFrame(dateLabel_->frame());
    const ui::Rect below { 0, kCaptionHeight, size.width, std::max(0.0, size.height - kCaptionHeight) };
    tableContainerView_->setFrame(below);
    noDataLabel_->setFrame(below.insetBy(kPanelInset, kPanelInset));
    const double half = size.width / 2;
    leftTitleLabel_->setFrame({ 0, 0, half, kTitlesHeight });
    rightTitleLabel_->setFrame({ half, 0, half, kTitlesHeight });
    const double tableHeight = std::max(0.0, below.size.height - kTitlesHeight - kPanelInset / 2);
    topExpCategoryTableView_->setFrame({ 0, kTitlesHeight, half, tableHeight });
    topExpensesTableView_->setFrame({ half, kTitlesHeight, half, tableHeight });
}

void DashboardTableView::setAmountFormatter(std::shared_ptr<base::NumberFormatter> formatter)
{
    const bool same = formatter && amountFormatter_ ? *formatter == *amountFormatter_ : formatter == amountFormatter_;
    amountFormatter_ = std::move(formatter);
    if (same)
        return;
    categoriesWritten_ = false;
    expensesWritten_ = false;
}

void DashboardTableView::setColors()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    const auto cards = theme->bg_color_set_.text_bg_color_;
    bgView_->setBackgroundColor(cards);
    for (const auto& label : { noDataLabel_, leftTitleLabel_, rightTitleLabel_ })
        label->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    for (const auto& button : { previousDateButton_, nextDateBtn_ })
        button->setTintColor(theme->fg_color_set_.theme_font_color_);
    dateLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    const bool sameTheme = rowsThemed_.lock() == theme;
    rowsThemed_ = theme;
    for (const auto& table : { topExpCategoryTableView_, topExpensesTableView_ }) {
        table->setBackgroundColor(cards);
        // Each return to the screen comes here; rows made in this theme already show its colours.
        if (!sameTheme)
            table->reloadData();
    }
}

void DashboardTableView::setDate()
{
    dateLabel_->setText(hvHelper_.getDateString(selectedDate_, filterType_).value_or(""));
    dateButton_->setAccessibilityLabel(dateLabel_->text()); // the button lies over the period it names
    nextDateBtn_->setEnabled(hvHelper_.enableButton(selectedDate_, filterType_));
}

void DashboardTableView::prevDateButtonTapped()
{
    selectedDate_ = hvHelper_.getPrevDate(selectedDate_, filterType_);
    setDate();
    if (auto delegate = dashboardDateDelegate_.lock())
        delegate->didDateChanged(selectedDate_);
}

void DashboardTableView::nextDateButtonTapped()
{
    selectedDate_ = hvHelper_.getNextDate(selectedDate_, filterType_);
    setDate();
    if (auto delegate = dashboardDateDelegate_.lock())
        delegate->didDateChanged(selectedDate_);
}

void DashboardTableView::dateButtonTapped()
{
    auto* top = AppCentral::instance().currentTopViewController();
    ui::View* host = top ? top->view().get() : nullptr;
    if (!host) {
        // Without the app's window (a panel shown on its own) the popup covers the panel's window.
        host = window();
        if (!host)
            return;
    }
    auto popup = AccountTableFilterView::create({ { 0, 0 }, host->bounds().size }, filterType_);
    popup->setFilterDelegate_(std::static_pointer_cast<DashboardTableView>(shared_from_this()));
    ui::presentOverlay(*host, popup);
}

void DashboardTableView::didFilterTypeSelected(int filterType)
{
    filterType_ = filterType;
    setDate();
    if (auto delegate = dashboardDateDelegate_.lock())
        delegate->didFilterTypeSelected(filterType);
}

void DashboardTableView::loadCategoryTable(std::vector<HomeViewData> list)
{
    if (categoriesWritten_ && list == topCatList_)
        return;
    topCatList_ = std::move(list);
    topExpCategoryTableView_->reloadData();
    categoriesWritten_ = true;
    showTable(!topCatList_.empty());
}

void DashboardTableView::loadExpenseTable(std::vector<HomeViewData> list)
{
    if (expensesWritten_ && list == topExpList_)
        return;
    topExpList_ = std::move(list);
    topExpensesTableView_->reloadData();
    expensesWritten_ = true;
    showTable(!topExpList_.empty());
}

void DashboardTableView::showTable(bool show)
{
    tableContainerView_->setHidden(!show);
    noDataLabel_->setHidden(show);
}

const std::vector<HomeViewData>& DashboardTableView::listOf(const ui::TableView& tableView) const
{
    return &tableView == topExpCategoryTableView_.get() ? topCatList_ : topExpList_;
}

int DashboardTableView::numberOfRowsInSection(ui::TableView& tableView, int)
{
    return std::min(kMaxRows, int(listOf(tableView).size()));
}

std::optional<double> DashboardTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> DashboardTableView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<DashboardTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(DashboardTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<DashboardTableViewCell>();
    const auto theme = AppThemeConfig::instance().getTheme();
    ThemedTableViewCell::applyThemeColors(*cell);
    cell->label()->setTextColor(theme->fg_color_set_.text_font_color_);
    cell->label()->setFont(ui::Font::named("Avenir-Medium", 15));
    cell->label()->setAlpha(0.8);
    cell->iconView()->setTintColor(theme->fg_color_set_.theme_font_color_);
    const auto& list = listOf(tableView);
    if (indexPath.row < 0 || indexPath.row >= int(list.size()))
        return cell;
    const auto& item = list[std::size_t(indexPath.row)];
    cell->iconView()->setImage(ExpenseCategoryIconContainer::instance().getImageFrom(item.icon_idx_));
    cell->label()->setText(AmountFormatter::amountText(amountFormatter_.get(), item.amount_));
    cell->setAccessibilityLabel(item.categoryName_);
    return cell;
}

void DashboardTableView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const bool isCategory = &tableView == topExpCategoryTableView_.get();
    services::Analytics::logEvent(isCategory ? "Dashboard_Top_Categories" : "Dashboard_Top_Expense");
    auto* top = AppCentral::instance().currentTopViewController();
    const auto& opener = topListOpener();
    if (!top || !opener)
        return;
    opener->openTopList(*top, isCategory, selectedDate_, filterType_, amountFormatter_, listOf(tableView));
}

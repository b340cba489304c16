#include "widget/TodayTableView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr ui::Color kPositiveColor = ui::Color::rgb(0, 111 / 255.0, 229 / 255.0);
constexpr ui::Color kNegativeColor = ui::Color::rgb(0.7792156862745098, 0, 0);
constexpr ui::Color kExpenseDotColor = ui::Color::rgb(230 / 255.0, 70 / 255.0, 70 / 255.0);
constexpr ui::Color kIncomeDotColor = kPositiveColor;
constexpr ui::Color kTimeColor = ui::Color::rgb(30 / 255.0, 30 / 255.0, 30 / 255.0);
// Rows of an inset-grouped table are this much narrower than the table on each side.
constexpr double kRowInset = 16;
// Space kept between two labels of one line, so that long texts never run into each other.
constexpr double kLabelGap = 8;

std::shared_ptr<ui::Label> makeLabel(ui::Font font, ui::TextAlignment alignment, bool shrinks)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setAdjustsFontSizeToFitWidth(shrinks);
    // Shrinking stops while the text is still readable; what does not fit then ends in an ellipsis.
    label->setMinimumScaleFactor(0.75);
    label->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

std::shared_ptr<TodayTableView> TodayTableView::create(const ui::Rect& frame, TodayDataClient client)
{
    auto view = std::make_shared<TodayTableView>(frame, std::move(client));
    auto self = std::static_pointer_cast<TodayTableView>(view->shared_from_this());
    view->tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    view->tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view->reloadData();
    return view;
}

TodayTableView::TodayTableView(const ui::Rect& frame, TodayDataClient client)
    : ui::View(frame)
    , client_(std::move(client))
{
    double width = frame.size.width;
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 10 }, { width, std::floor(std::max(0.0, frame.size.height - 20)) } },
        ui::TableViewStyle::InsetGrouped);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorColor(ui::Color::clear());
    tableView_->setRowHeight(60); // the delegate's height governs
    addSubview(tableView_);

    noDataLbl_ = makeLabel(ui::Font::systemFontOfSize(15), ui::TextAlignment::Center, false);
    noDataLbl_->setText(base::L("No data"));
    noDataLbl_->setFrame(ui::Rect { { 0, 10 }, { width, 30 } });
    noDataLbl_->setHidden(true);
    addSubview(noDataLbl_);
    base::trace("Self width " + std::to_string(width));
}

void TodayTableView::reloadData()
{
    tdcArr_ = client_.getAccountDetails();
    // Newest first, as the app's own lists show them, so the five rows shown are the day's latest.
    for (auto& record : tdcArr_) {
        std::stable_sort(record.dailyExpenseData_.begin(), record.dailyExpenseData_.end(),
            [](const DailyExpenseData& a, const DailyExpenseData& b) { return a.date_ > b.date_; });
    }
    locked_ = client_.isAppLocked();
    base::trace("Today Acc count " + std::to_string(tdcArr_.size()));
    reloadTableData();
}

void TodayTableView::reloadTableData()
{
    todayTableViewCtrlHeight();
    tableView_->setFrame(ui::Rect { { 0, 10 }, { bounds().size.width, double(tableheight_) } });
    // The widget's own ground, so that its texts read on whatever the window shows behind.
    setBackgroundColor(isDark() ? ui::Color::withWhite(0.12) : ui::Color::rgb(242 / 255.0, 242 / 255.0, 247 / 255.0));
    noDataLbl_->setTextColor(isDark() ? ui::Color::withWhite(0.9) : ui::Color::black());
    noDataLbl_->setFrame(ui::Rect { { 0, 10 }, { bounds().size.width, 30 } });
    // While the app is locked the file holds no figures or names: the widget says why it shows none.
    noDataLbl_->setText(locked_ ? base::L("Tallibo is locked") : base::L("No data"));
    noDataLbl_->setHidden(!locked_ && !tdcArr_.empty());
    tableView_->setHidden(locked_);
    tableView_->reloadData();
}

void TodayTableView::layoutSubviews()
{
    // The window may be resized: the list keeps the view's width.
    if (tableView_->frame().size.width != bounds().size.width)
        reloadTableData();
}

int TodayTableView::rowsInSection(int section) const
{
    if (locked_ || section < 0 || section >= int(tdcArr_.size()))
        return 0;
    return std::min(int(tdcArr_[std::size_t(section)].dailyExpenseData_.size()), kMaximumRows);
}

double TodayTableView::todayTableViewCtrlHeight()
{
    int rows = 0;
    for (int section = 0; section < int(tdcArr_.size()); ++section)
        rows += rowsInSection(section);
    tableheight_ = float(rows) * float(kRowHeight) + float(tdcArr_.size()) * float(kHeaderHeight);
    base::trace("K is " + std::to_string(rows) + ", " + std::to_string(tableheight_));
    return double(tableheight_ + 20.0f);
}

std::string TodayTableView::dateFormatter(base::Date date)
{
    // The locale's own clock: "14:23" where the day has 24 hours, "2:23 PM" where it has two halves.
    base::DateFormatter formatter;
    formatter.setTimeStyle(base::DateStyle::Short);
    auto text = formatter.stringFromDate(date);
    base::trace("Date String = " + text);
    return text;
}

bool TodayTableView::isDark()
{
    return ui::Screen::main().userInterfaceStyle() == ui::UserInterfaceStyle::Dark;
}

int TodayTableView::numberOfSectionsInTableView(ui::TableView&)
{
    return int(tdcArr_.size());
}

int TodayTableView::numberOfRowsInSection(ui::TableView&, int section)
{
    return rowsInSection(section);
}

std::optional<double> TodayTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::optional<double> TodayTableView::heightForHeaderInSection(ui::TableView&, int)
{
    return kHeaderHeight;
}

std::optional<double> TodayTableView::heightForFooterInSection(ui::TableView&, int)
{
    return kFooterHeight;
}

std::shared_ptr<ui::View> TodayTableView::viewForHeaderInSection(ui::TableView& tableView, int section)
{
    double width = tableView.bounds().size.width;
    headerView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, 40 } });

    accNameLbl_ = makeLabel(ui::Font::boldSystemFontOfSize(17), ui::TextAlignment::Left, false);
    accNameLbl_->setTag(kNameTag);
    // The name ends before the balance begins; a long name is cut short with an ellipsis.
    accNameLbl_->setFrame(ui::Rect { { 15, 0 }, { std::max(0.0, width * 0.5 - 15 - kLabelGap), 30 } });
    accNameLbl_->setTextColor(isDark() ? ui::Color::withWhite(0.9) : ui::Color::black());
    headerView_->addSubview(accNameLbl_);

    balValLbl_ = makeLabel(ui::Font::boldSystemFontOfSize(16), ui::TextAlignment::Right, true);
    balValLbl_->setTag(kBalanceTag);
    balValLbl_->setFrame(ui::Rect { { width * 0.5, 0 }, { std::max(0.0, width * 0.5 - 25), 30 } });
    headerView_->addSubview(balValLbl_);

    if (section >= 0 && section < int(tdcArr_.size())) {
        const auto& account = tdcArr_[std::size_t(section)].ad_;
        accNameLbl_->setText(account.name_);
        // While the app is locked its balances stay private.
        balValLbl_->setText(locked_ ? "" : account.balance_);
        balValLbl_->setTextColor(account.isPositive_ ? kPositiveColor : kNegativeColor);
    }
    return headerView_;
}

std::shared_ptr<ui::View> TodayTableView::viewForFooterInSection(ui::TableView& tableView, int section)
{
    auto footer = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { tableView.bounds().size.width, kFooterHeight } });
    footer->setBackgroundColor(
        section + 1 < int(tdcArr_.size()) ? ui::Color::white().withAlpha(0.1) : ui::Color::clear());
    return footer;
}

std::shared_ptr<ui::TableViewCell> TodayTableView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "Cell");
        cell->setClipsToBounds(true);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clear());

        auto time = makeLabel(ui::Font::systemFontOfSize(14), ui::TextAlignment::Left, true);
        time->setTag(kTimeTag);
        time->setFrame(ui::Rect { { 15, 0 }, { 55, 30 } });
        cell->contentView().addSubview(time);

        auto dot = std::make_shared<ui::View>(ui::Rect { { 15 + 55, 13 }, { 8, 8 } });
        dot->setTag(kDotTag);
        dot->layer().setCornerRadius(4);
        cell->contentView().addSubview(dot);

        auto category = makeLabel(ui::Font::systemFontOfSize(14), ui::TextAlignment::Left, true);
        category->setTag(kCategoryTag);
        cell->contentView().addSubview(category);

        auto amount = makeLabel(ui::Font::named("Avenir-Book", 14), ui::TextAlignment::Right, true);
        amount->setTag(kAmountTag);
        cell->contentView().addSubview(amount);
    }
    auto& content = cell->contentView();
    auto* time = static_cast<ui::Label*>(content.viewWithTag(kTimeTag));
    auto* dot = content.viewWithTag(kDotTag);
    auto* category = static_cast<ui::Label*>(content.viewWithTag(kCategoryTag));
    auto* amount = static_cast<ui::Label*>(content.viewWithTag(kAmountTag));
    if (!time || !dot || !category || !amount)
        return cell;

    if (indexPath.section < 0 || indexPath.section >= int(tdcArr_.size()) || indexPath.row < 0
        || indexPath.row >= rowsInSection(indexPath.section))
        return cell;
    const auto& entry = tdcArr_[std::size_t(indexPath.section)].dailyExpenseData_[std::size_t(indexPath.row)];

    dot->setBackgroundColor(entry.isExpense_ ? kExpenseDotColor : kIncomeDotColor);
    // The row is narrower than the table; its labels share what is left after the time and the dot
    // without running into each other or past the row's edge.
    double rowWidth = std::max(0.0, tableView.bounds().size.width - 2 * kRowInset);
    double categoryX = dot->frame().origin.x + dot->frame().size.width + 15;
    double categoryWidth = std::max(0.0, double(float(rowWidth - categoryX) * 0.5f) - kLabelGap / 2);
    double amountX = categoryX + categoryWidth + kLabelGap;
    category->setText(entry.category_);
    category->setFrame(ui::Rect { { categoryX, 0 }, { categoryWidth, 30 } });
    amount->setText(entry.amount_);
    amount->setFrame(ui::Rect { { amountX, 0 }, { std::max(0.0, rowWidth - 10 - amountX), 30 } });
    time->setText(dateFormatter(entry.date_));

    auto text = isDark() ? ui::Color::withWhite(0.9) : ui::Color::black();
    time->setTextColor(isDark() ? ui::Color::withWhite(0.9) : kTimeColor);
    category->setTextColor(text);
    amount->setTextColor(text);
    return cell;
}

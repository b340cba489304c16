#include "reports/screens/TopReportDetailedViewCtrl.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/ThemedTableViewCell.h"
#include "reports/screens/ReportDescriptionView.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/HistoryControl.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr int kDateTag = 1;
constexpr int kCommentTag = 2;
constexpr int kTransactionAmountTag = 3;
const char* const kTransactionCellIdentifier = "Cell";

using reports::detail::theme;

template <typename Rows> std::vector<std::shared_ptr<data::Object>> objects(const Rows& rows)
{
    return { rows.begin(), rows.end() };
}

std::shared_ptr<ui::Label> label(
    const ui::Rect& frame, int tag, const char* font, double size, ui::Color color, gfx::TextAlignment alignment)
{
    auto view = std::make_shared<ui::Label>(frame);
    view->setTag(tag);
    view->setFont(ui::Font::named(font, size));
    view->setTextColor(color);
    view->setTextAlignment(alignment);
    return view;
}

} // namespace

void TopReportDetailedViewCtrl::viewDidLoad()
{
    if (dayWeekMonthYearFlag_ == 1) {
        auto caption = VXDateTimeUtils()
                           .getWeekStartDateAndEndDateForDate(selectedDate_, ValidateWithCurrentDate::Yes)
                           .datestring;
        setTitle(caption);
        auto titleView = std::make_shared<NavBarTitleLabel>();
        titleView->setText(caption);
        navigationItem().setTitleView(titleView);
    } else {
        setTitle(base::DateFormatter("MMMM, yyyy").stringFromDate(selectedDate_));
    }
    addTable("categoryTransactions.list");
}

void TopReportDetailedViewCtrl::updateView()
{
    auto account = reports::detail::defaultAccount(rootViewCtrl());
    HistoryControl history;
    switch (dayWeekMonthYearFlag_) {
    case 0:
        reportList_ = isIncome() ? objects(history.getIncomeByCategoryForDay(selectedDate_, category(), account))
                                 : objects(history.getExpenseByCategoryForDay(selectedDate_, category(), account));
        break;
    case 1:
        reportList_ = isIncome() ? objects(history.getIncomeByCategoryForWeek(selectedDate_, category(), account))
                                 : objects(history.getExpenseByCategoryForWeek(selectedDate_, category(), account));
        break;
    default:
        reportList_ = isIncome() ? objects(history.getIncomeByCategoryForMonth(selectedDate_, category(), account))
                                 : objects(history.getExpenseByCategoryForMonth(selectedDate_, category(), account));
        break;
    }
    if (tableView())
        tableView()->reloadData();
}

std::shared_ptr<ui::TableViewCell> TopReportDetailedViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = ThemedTableViewCell::dequeue(
        tableView, kTransactionCellIdentifier, ui::TableViewCellStyle::Value1, [&](ui::TableViewCell& made) {
            // Placed by the content view's width now; the right-hand views keep their distance to the
            // right edge when the table sizes the cell.
            const double width = made.contentView().bounds().size.width;
            auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("rightArrow"));
            arrow->setFrame({ { width - 23, 18 }, { 8, 14 } });
            arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
            arrow->setTag(4);
            arrow->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin);
            made.contentView().addSubview(arrow);
            made.contentView().addSubview(label({ { 15, 4 }, { 130, 28 } }, kDateTag, "Avenir-Medium", 17,
                current->fg_color_set_.text_font_color_, gfx::TextAlignment::Left));
            made.contentView().addSubview(label({ { 15, 30 }, { 210, 16 } }, kCommentTag, "Avenir-Book", 13,
                current->fg_color_set_.detail_text_font_color_, gfx::TextAlignment::Left));
            auto amount = label({ { width - 170, 0 }, { 130, kRowHeight } }, kTransactionAmountTag, "HelveticaNeue", 16,
                current->fg_color_set_.detail_text_font_color_, gfx::TextAlignment::Right);
            amount->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin);
            made.contentView().addSubview(amount);
            made.textLabel().setAdjustsFontSizeToFitWidth(true);
        });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    cell->textLabel().setText("");
    cell->detailTextLabel().setText("");
    auto* date = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kDateTag));
    auto* comment = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kCommentTag));
    auto* amount = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kTransactionAmountTag));
    auto* arrow = cell->contentView().viewWithTag(4);
    for (auto* text : { date, comment, amount }) {
        if (text)
            text->setText("");
    }
    if (reportList_.empty()) {
        cell->textLabel().setText(base::L("No Reports Available"));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        if (arrow)
            arrow->setHidden(true);
        return cell;
    }
    if (arrow)
        arrow->setHidden(false);
    const auto& row = reportList_[std::size_t(indexPath.row)];
    if (date)
        date->setText(VXDateTimeUtils().mediumStringFromDate(row->date("date")));
    if (amount)
        amount->setText(reports::detail::amountText(rootViewCtrl(), row->decimal("amount")));
    if (comment)
        comment->setText(row->text("comments"));
    return cell;
}

std::optional<std::string> TopReportDetailedViewCtrl::titleForHeaderInSection(ui::TableView&, int)
{
    return category();
}

void TopReportDetailedViewCtrl::openRow(std::size_t row)
{
    auto details = std::make_shared<ReportDescriptionView>();
    details->setDescriptionItem_(reportList_[row]);
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
}

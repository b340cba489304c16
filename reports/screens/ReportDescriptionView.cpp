#include "reports/screens/ReportDescriptionView.h"

#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppTheme.h"
#include "interface/ThemedTableViewCell.h"
#include "reports/screens/ReportChrome.h"
#include "reports/screens/ReportLayout.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr int kCommentsTitleTag = 1;
constexpr int kCommentsTextTag = 2;
constexpr double kDescriptionRowHeight = 56;
constexpr double kCommentsHeight = 100;
const char* const kDescriptionCellIdentifier = "Cell";

using reports::detail::theme;

} // namespace

bool ReportDescriptionView::hasTemplate() const
{
    return descriptionItem_ && descriptionItem_->object("recurring") != nullptr;
}

void ReportDescriptionView::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const auto current = theme();
    const bool income = descriptionItem_ && descriptionItem_->entityName() == "Income";
    setTitle(base::L(income ? "Income" : "Expense"));
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, view()->bounds().size }, ui::TableViewStyle::InsetGrouped);
    tableView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setRowHeight(50);
    tableView_->setAccessibilityIdentifier("transactionDetails.list");
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    auto self = std::static_pointer_cast<ReportDescriptionView>(sharedController());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    std::weak_ptr<ReportDescriptionView> weak = self;
    ReportChrome::setBackButton(*this, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void ReportDescriptionView::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int ReportDescriptionView::numberOfRowsInSection(ui::TableView&, int)
{
    return hasTemplate() ? 6 : 5;
}

std::optional<double> ReportDescriptionView::heightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path)
{
    return path.row == numberOfRowsInSection(tableView, 0) - 1 ? kCommentsHeight : kDescriptionRowHeight;
}

std::optional<ui::IndexPath> ReportDescriptionView::willSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return std::nullopt;
}

std::shared_ptr<ui::TableViewCell> ReportDescriptionView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = ThemedTableViewCell::dequeue(tableView, kDescriptionCellIdentifier, ui::TableViewCellStyle::Value1,
        [](ui::TableViewCell& made) { made.setSelectionStyle(ui::TableViewCellSelectionStyle::None); });
    for (int tag : { kCommentsTitleTag, kCommentsTextTag }) {
        if (auto* old = cell->contentView().viewWithTag(tag); old && old != &cell->contentView())
            old->removeFromSuperview();
    }
    cell->textLabel().setText("");
    cell->detailTextLabel().setText("");
    const auto& item = descriptionItem_;
    if (!item)
        return cell;
    VXDateTimeUtils utils;
    const bool repeating = hasTemplate();
    const int last = repeating ? 5 : 4;
    auto recurring = item->object("recurring");
    if (indexPath.row == last) {
        auto title = std::make_shared<ui::Label>(ui::Rect { { 20, 5 }, { 280, 20 } });
        title->setTag(kCommentsTitleTag);
        title->setFont(ui::Font::named("Avenir-Medium", 16));
        title->setTextColor(current->fg_color_set_.text_font_color_);
        title->setText(base::L("Comments"));
        cell->contentView().addSubview(title);
        auto text = std::make_shared<ui::TextView>(ui::Rect { { 16, 25 }, { 280, 75 } });
        text->setTag(kCommentsTextTag);
        text->setEditable(false);
        text->setBackgroundColor(ui::Color::clear());
        text->setTextColor(current->fg_color_set_.detail_text_font_color_);
        text->setFont(ui::Font::named("Avenir-Book", repeating ? 16 : 14));
        text->setText(item->text("comments"));
        cell->contentView().addSubview(text);
        return cell;
    }
    switch (indexPath.row) {
    case 0: {
        cell->textLabel().setText(base::L("Amount"));
        auto account = item->object("account");
        auto formatter = account ? AmountFormatter().getNumberFormatter(account) : nullptr;
        auto amount = item->decimal("amount");
        cell->detailTextLabel().setText(AmountFormatter::amountText(formatter.get(), amount));
        break;
    }
    case 1:
        cell->textLabel().setText(base::L("Category"));
        cell->detailTextLabel().setText(item->text("category"));
        break;
    case 2:
        cell->textLabel().setText("Start Date");
        cell->detailTextLabel().setText(utils.mediumStringFromDate(item->date("date")));
        break;
    case 3:
        cell->textLabel().setText(base::L("Recurring"));
        cell->detailTextLabel().setText(recurring ? recurring->text("recurringType") : base::L("None"));
        break;
    case 4: {
        cell->textLabel().setText(base::L("Recurring Until"));
        const bool endless = !recurring || recurring->valueForKey("endDate").isNull();
        cell->detailTextLabel().setText(
            endless ? base::L("Forever") : utils.mediumStringFromDate(recurring->date("endDate")));
        break;
    }
    default:
        break;
    }
    return cell;
}

#include "history/screens/TransactionRowViews.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "history/HistoryController.h"
#include "history/screens/HistorySwipeTableViewCell.h"
#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"

namespace transactionrows {

namespace {

    // The strip behind a swiped row.
    constexpr double kSwipeViewWidth = 150;
    constexpr double kSwipeViewHeight = 80;

} // namespace

std::array<ui::Color, 4> iconColors()
{
    return { ui::Color::fromRGBA8(255, 128, 128).withAlpha(0.15), ui::Color::fromRGBA8(251, 205, 93).withAlpha(0.15),
        ui::Color::fromRGBA8(230, 128, 255).withAlpha(0.15), ui::Color::fromRGBA8(128, 218, 255).withAlpha(0.15) };
}

std::shared_ptr<ui::View> getSwipeView(const std::string& text, const char* image)
{
    auto view = std::make_shared<ui::View>(ui::Rect { 0, 0, kSwipeViewWidth, kSwipeViewHeight });
    view->setBackgroundColor(ui::Color::clear());
    auto imageView = std::make_shared<ui::ImageView>(ui::Image::named(image));
    imageView->setFrame({ 0, 0, kSwipeViewWidth, 50 });
    imageView->setContentMode(ui::ContentMode::Center);
    view->addSubview(imageView);
    auto label = std::make_shared<ui::Label>();
    label->setFrame({ 5, 30, 140, 60 });
    label->setText(text);
    label->setTextColor(ui::Color::withWhite(1, 0.95));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::named("Avenir-Book", 15));
    label->setNumberOfLines(2);
    label->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    view->addSubview(label);
    return view;
}

void configure(HistorySwipeTableViewCell& cell, const HistoryRow& row, int index,
    const std::array<ui::Color, 4>& colors, const std::shared_ptr<base::NumberFormatter>& formatter,
    std::weak_ptr<HistoryViewControllerObserver> observer, std::function<void()> swiped)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    cell.setObserver(std::move(observer));
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell.setAmountFormatter(formatter);
    cell.iconContainerView()->setBackgroundColor(colors[std::size_t(index) % colors.size()]);
    cell.setTags(index);
    cell.cardContentView()->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    cell.setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    if (row.isIncome())
        cell.updateIncomeView(row);
    else
        cell.updateExpenseView(row);
    cell.setSwipeGestureWithView(getSwipeView(base::L("Delete"), "trash_white"), ui::Color::red(),
        ui::SwipeTriggerMode::SlidesBack, { ui::SwipeTriggerDirection::Left, ui::SwipeTrigger::First },
        [swiped = std::move(swiped)](ui::SwipeTriggerTableViewCell&, ui::SwipeTriggerState, ui::SwipeTriggerMode) {
            if (swiped)
                swiped();
        });
}

std::optional<std::string> transferOtherAccountName(const HistoryRow& row)
{
    auto account = HistoryController().transferTwinAccount(row);
    if (!account)
        return std::nullopt;
    return account->text("name");
}

void askToDelete(
    std::function<void()> confirmed, std::function<void()> cancelled, const std::optional<std::string>& otherAccount)
{
    auto question = ConfirmAlert::deletingTransaction(
        base::L("Alert"), base::L("Do you want to delete the transaction"), otherAccount);
    question.confirmed = std::move(confirmed);
    question.cancelled = std::move(cancelled);
    ConfirmAlert::show(std::move(question));
}

void tellDeletionFailed(const base::Status& failure)
{
    const auto words = FailureText::of(FailureText::Operation::DeleteTransaction, failure);
    MessageAlert::show("", words);
    base::log("The transaction could not be deleted: " + failure.message());
    base::trace("Told: " + words);
}

std::optional<int> removeRow(std::vector<HistoryRow>& rows, const HistoryRow& row)
{
    auto found = std::find_if(rows.begin(), rows.end(), [&](const HistoryRow& each) { return each.isSameRow(row); });
    if (found == rows.end())
        return std::nullopt;
    const int index = int(found - rows.begin());
    rows.erase(found);
    return index;
}

void deleteTableRow(ui::TableView& table, int index)
{
    table.beginUpdates();
    table.deleteRowsAtIndexPaths({ ui::IndexPath { 0, index } }, ui::TableViewRowAnimation::Left);
    table.endUpdates();
}

} // namespace transactionrows

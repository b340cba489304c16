#include "history/screens/HistorySwipeTableViewCell.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "accounts/AmountFormatter.h"
#include "history/HistoryController.h"
#include "history/screens/HistoryViewControllerObserver.h"
#include "interface/AppThemeConfig.h"
#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/IncomeCategoryIconContainer.h"
#include "interface/TextContrast.h"

namespace {

// The card's geometry: its margins inside the row, the icon tile, the gaps between texts.
constexpr double kCardInsetX = 10;
constexpr double kCardInsetY = 5;
constexpr double kTileWidth = 60;
constexpr double kTileRadius = 30;
constexpr double kImageSize = 30;
constexpr double kTextInset = 12;
constexpr double kTextTop = 10;
constexpr double kLineGap = 4;
constexpr double kAmountWidth = 130;
constexpr double kDeleteSize = 36;
constexpr double kMinimumCardHeight = 80;
// A long comment shows its first lines in the list and all of it in the editor.
constexpr int kCommentLines = 3;

constexpr ui::Color kIncomeAmountGreen = ui::Color::fromRGBA8(47, 195, 47);

std::shared_ptr<ui::Label> makeCellLabel(const char* font, double size, int lines = 1)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::named(font, size));
    label->setNumberOfLines(lines);
    return label;
}

// The icon of the row's category from its kind's icon table; a name no category has any more
// shows the table's "others" icon.
std::shared_ptr<ui::Image> categoryIcon(const HistoryController& history, const HistoryRow& row)
{
    const auto iconIdx = history.categoryIconIdxFor(row);
    return row.isIncome() ? IncomeCategoryIconContainer::instance().getImageFrom(iconIdx)
                          : ExpenseCategoryIconContainer::instance().getImageFrom(iconIdx);
}

} // namespace

HistorySwipeTableViewCell::HistorySwipeTableViewCell()
    : SwipeTriggerTableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
    , containerView_(std::make_shared<ui::View>())
    , contentView_(std::make_shared<ui::View>())
    , iconContainerView_(std::make_shared<ui::View>())
    , categoryImgView_(std::make_shared<ui::ImageView>())
    , categorYLbl_(makeCellLabel("Avenir-Medium", 16))
    , amountLbl_(makeCellLabel("Avenir-Heavy", 16))
    , dateLbl_(makeCellLabel("Avenir-Book", 13))
    , commentsLbl_(makeCellLabel("Avenir-Book", 14, kCommentLines))
    , deleteBtn_(std::make_shared<ui::Button>())
    , dateFormatter_(std::string())
    , historyCrl_(std::make_shared<HistoryController>())
{
    dateFormatter_.setDateStyle(base::DateStyle::Medium);
    dateFormatter_.setTimeStyle(base::DateStyle::None);

    contentView_->layer().setShadowColor(ui::Color::black());
    contentView_->layer().setShadowOffset({ 0, 3 });
    contentView_->layer().setShadowRadius(3);
    contentView_->layer().setShadowOpacity(0.1);
    contentView_->layer().setCornerRadius(5);
    containerView_->layer().setCornerRadius(5);
    iconContainerView_->layer().setCornerRadius(kTileRadius);
    iconContainerView_->layer().setMaskedCorners(ui::CornerMask::MaxXMinY | ui::CornerMask::MaxXMaxY);
    iconContainerView_->setClipsToBounds(true);
    categoryImgView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    amountLbl_->setTextAlignment(ui::TextAlignment::Right);
    amountLbl_->setAdjustsFontSizeToFitWidth(true);
    amountLbl_->setMinimumScaleFactor(0.6);
    commentsLbl_->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    if (auto trash = ui::Image::named("trash_grey"))
        deleteBtn_->setImage(trash->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    deleteBtn_->setAccessibilityLabel(base::L("Delete"));
    deleteBtn_->addAction(
        [this](ui::Control& sender) { deleteButtonTapped(sender); }, ui::ControlEvents::TouchUpInside);

    iconContainerView_->addSubview(categoryImgView_);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> {
             iconContainerView_, categorYLbl_, amountLbl_, dateLbl_, commentsLbl_, deleteBtn_ })
        contentView_->addSubview(view);
    containerView_->addSubview(contentView_);
    contentView().addSubview(containerView_);
}

void HistorySwipeTableViewCell::setTags(int row)
{
    setTag(row);
    deleteBtn_->setTag(row + kDeleteTagOffset);
}

void HistorySwipeTableViewCell::updateIncomeView(const HistoryRow& row)
{
    fill(row, kIncomeAmountGreen);
}

void HistorySwipeTableViewCell::updateExpenseView(const HistoryRow& row)
{
    fill(row, AppThemeConfig::instance().getTheme()->fg_color_set_.text_font_color_);
}

void HistorySwipeTableViewCell::fill(const HistoryRow& row, ui::Color presentAmountColor)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    categoryImgView_->setImage(categoryIcon(*historyCrl_, row));
    categoryImgView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    categorYLbl_->setText(row.category());
    amountLbl_->setText(AmountFormatter::amountText(amountFormatter_.get(), row.amount()));
    dateLbl_->setText(dateFormatter_.stringFromDate(row.date()));
    commentsLbl_->setText(row.comments());
    categoryImgView_->setAlpha(0.85);
    // Each text at a colour that reads on the row's card: the grey of upcoming rows and the
    // dimmed category and amount as dark (or light) as they need to be. The trash icon is the
    // dimmed grey of its design, as light (or dark) as an icon needs to be.
    const auto card = theme->bg_color_set_.text_bg_color_;
    deleteBtn_->setTintColor(readableTextColor({ card }, ui::Color::gray().withAlpha(0.7), kMinimumIconContrast));
    categorYLbl_->setAlpha(1);
    amountLbl_->setAlpha(1);
    if (row.date() > base::Clock::now()) {
        // An upcoming row: every text in light grey.
        for (const auto& label : { categorYLbl_, dateLbl_, amountLbl_, commentsLbl_ })
            label->setTextColor(readableTextColor(card, ui::Color::lightGray()));
    } else {
        categorYLbl_->setTextColor(
            readableTextColor(card, theme->fg_color_set_.detail_text_font_color_.withAlpha(0.65)));
        commentsLbl_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
        dateLbl_->setTextColor(theme->fg_color_set_.text_font_color_);
        amountLbl_->setTextColor(readableTextColor(card, presentAmountColor.withAlpha(0.74)));
    }
    setNeedsLayout();
}

std::string HistorySwipeTableViewCell::rowName() const
{
    if (rowIndex() < 0)
        return {};
    return categorYLbl_->text() + " " + amountLbl_->text();
}

void HistorySwipeTableViewCell::deleteButtonTapped(ui::Control& sender)
{
    char line[48];
    std::snprintf(line, sizeof line, "Delete Tag %ld", static_cast<long>(sender.tag()));
    base::trace(line);
    if (auto observer = observer_.lock())
        observer->didDeleteBtnTapped(sender.tag() - kDeleteTagOffset);
}

HistorySwipeTableViewCell::Frames HistorySwipeTableViewCell::framesFor(double width) const
{
    Frames frames;
    const double cardWidth = std::max(0.0, width - 2 * kCardInsetX);
    const double textX = kTileWidth + kTextInset;
    const double textWidth = std::max(0.0, cardWidth - textX - kTextInset);
    double y = kTextTop;
    const double categoryHeight = categorYLbl_->sizeThatFits({ textWidth, 0 }).height;
    frames.amount = { cardWidth - kTextInset - kAmountWidth, y, kAmountWidth, categoryHeight };
    frames.category = { textX, y, std::max(0.0, textWidth - kAmountWidth - kLineGap), categoryHeight };
    y += categoryHeight + kLineGap;
    const double dateHeight = dateLbl_->sizeThatFits({ textWidth, 0 }).height;
    frames.date = { textX, y, textWidth - kDeleteSize, dateHeight };
    y += dateHeight;
    const double commentsWidth = std::max(0.0, textWidth - kDeleteSize);
    const double commentsHeight
        = commentsLbl_->text().empty() ? 0 : commentsLbl_->sizeThatFits({ commentsWidth, 0 }).height;
    if (commentsHeight > 0)
        y += kLineGap;
    frames.comments = { textX, y, commentsWidth, commentsHeight };
    y += commentsHeight + kTextTop;
    const double cardHeight = std::max(kMinimumCardHeight, y);
    frames.container = { kCardInsetX, kCardInsetY, cardWidth, cardHeight };
    frames.icon = { 0, 0, kTileWidth, cardHeight };
    frames.image = { (kTileWidth - kImageSize) / 2, (cardHeight - kImageSize) / 2, kImageSize, kImageSize };
    frames.deleteButton
        = { cardWidth - kTextInset / 2 - kDeleteSize, cardHeight - kDeleteSize - kLineGap, kDeleteSize, kDeleteSize };
    frames.height = cardHeight + 2 * kCardInsetY;
    return frames;
}

ui::Size HistorySwipeTableViewCell::sizeThatFits(ui::Size size) const
{
    return { size.width, framesFor(size.width).height };
}

void HistorySwipeTableViewCell::layoutSubviews()
{
    SwipeTriggerTableViewCell::layoutSubviews();
    const auto frames = framesFor(contentView().bounds().size.width);
    containerView_->setFrame(frames.container);
    contentView_->setFrame({ 0, 0, frames.container.size.width, frames.container.size.height });
    iconContainerView_->setFrame(frames.icon);
    categoryImgView_->setFrame(frames.image);
    categorYLbl_->setFrame(frames.category);
    amountLbl_->setFrame(frames.amount);
    dateLbl_->setFrame(frames.date);
    commentsLbl_->setFrame(frames.comments);
    deleteBtn_->setFrame(frames.deleteButton);
}

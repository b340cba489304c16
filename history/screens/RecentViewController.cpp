#include "history/screens/RecentViewController.h"

#include <algorithm>

#include "platform/base/DateFormatter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "history/screens/RecentList.h"
#include "history/screens/TransactionRowViews.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/ThemedTableViewCell.h"

namespace {

constexpr const char* kCellIdentifier = "cellID";
constexpr ui::Color kIncomeStripe = ui::Color::fromRGBA8(61, 197, 61);
constexpr ui::Color kExpenseStripe = ui::Color::fromRGBA8(255, 128, 128);
// From the row's right edge: the amount's right edge, and the chevron's.
constexpr double kAmountRightGap = 31;
constexpr double kAmountLabelWidth = 137;
constexpr double kArrowRightGap = 13;

std::shared_ptr<ui::Label> addLabel(ui::View& parent, const ui::Rect& frame, const char* font, double size,
    ui::TextAlignment alignment, ui::Color color)
{
    auto label = std::make_shared<ui::Label>();
    label->setFrame(frame);
    label->setFont(ui::Font::named(font, size));
    label->setTextAlignment(alignment);
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

} // namespace

RecentViewController::RecentViewController()
{
    setTitle(recentlist::title());
}

RecentViewController::~RecentViewController() = default;

std::shared_ptr<RecentViewController> RecentViewController::self()
{
    return std::static_pointer_cast<RecentViewController>(shared_from_this());
}

void RecentViewController::viewDidLoad()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    fillTableDetails();
    recentTableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    recentTableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    recentTableView_->layer().setShadowColor(ui::Color::black());
    recentTableView_->layer().setShadowRadius(3);
    recentTableView_->layer().setShadowOffset({ 0, 3 });
    recentTableView_->layer().setShadowOpacity(0.1);
    recentTableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    recentTableView_->setBackgroundColor(ui::Color::clear());
    recentTableView_->setTableFooterView(std::make_shared<ui::View>());
    recentTableView_->setAccessibilityIdentifier("recent.table");
    std::weak_ptr<RecentViewController> weak = self();
    recentTableView_->setDataSource(weak);
    recentTableView_->setDelegate(weak);
    view()->addSubview(recentTableView_);
    // Out of view, viewWillAppear reads the list anyway.
    storeRefresher_ = recentlist::followStore(self(), &RecentViewController::fillTableDetails);
}

void RecentViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (auto root = rootViewCtrl_.lock())
        root->processDefaultAccount();
    fillTableDetails();
}

void RecentViewController::fillTableDetails()
{
    listContent_ = recentlist::defaultAccountRows(rootViewCtrl_);
    if (recentTableView_)
        recentTableView_->reloadData();
}

int RecentViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return std::max<int>(1, int(listContent_.size()));
}

std::optional<double> RecentViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> RecentViewController::cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    const auto& fg = theme->fg_color_set_;
    auto cell = std::make_shared<ThemedTableViewCell>(ui::TableViewCellStyle::Value1, kCellIdentifier);
    auto& content = cell->contentView();
    // Placed in the content view's own width and kept to its edges as the table sizes the row, so
    // the row fits a table of any width (a narrow pane of the tablet as well as the phone).
    const double width = content.bounds().size.width;
    if (listContent_.empty()) {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto label = addLabel(
            content, { 0, 0, width, kRowHeight }, "Avenir-Medium", 16, ui::TextAlignment::Center, fg.text_font_color_);
        label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
        label->setText(recentlist::emptyListText());
        cell->setAccessibilityLabel(label->text()); // the row is called by what it says
        return cell;
    }
    const auto& row = listContent_.at(std::size_t(indexPath.row));
    base::DateFormatter dates { std::string() };
    dates.setDateStyle(base::DateStyle::Medium);
    auto stripe = std::make_shared<ui::View>(ui::Rect { 0, 2.5, 3, 79 });
    stripe->setBackgroundColor(row.isIncome() ? kIncomeStripe : kExpenseStripe);
    content.addSubview(stripe);
    addLabel(content, { 25, 5, 120, 30 }, "Avenir-Medium", 15, ui::TextAlignment::Left, fg.text_font_color_)
        ->setText(dates.stringFromDate(row.date()));
    addLabel(content, { 25, 32, 200, 20 }, "Avenir-Book", 15, ui::TextAlignment::Left, fg.theme_font_color_)
        ->setText(row.category());
    auto root = rootViewCtrl_.lock();
    auto formatter = root ? root->amountFormatter() : nullptr;
    auto amount = addLabel(content, { width - kAmountRightGap - kAmountLabelWidth, 5, kAmountLabelWidth, 29 },
        "HelveticaNeue", 16, ui::TextAlignment::Right, fg.detail_text_font_color_);
    amount->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin);
    amount->setAccessibilityIdentifier("recent.amount");
    amount->setText(AmountFormatter::amountText(formatter.get(), row.amount()));
    cell->setAccessibilityLabel(row.category() + " " + amount->text()); // "Coffee $8.40", as History's rows
    addLabel(content, { 25, 53, 200, 20 }, "Verdana", 12, ui::TextAlignment::Left, fg.detail_text_font_color_)
        ->setText(row.comments());
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("rightArrow"));
    arrow->setFrame({ width - kArrowRightGap - 8, 14, 8, 14 });
    arrow->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin);
    arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
    content.addSubview(arrow);
    return cell;
}

std::optional<ui::IndexPath> RecentViewController::willSelectRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath)
{
    if (listContent_.empty())
        return std::nullopt; // the no-data row opens nothing
    return indexPath;
}

void RecentViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= listContent_.size())
        return;
    selectedRow_ = listContent_[std::size_t(indexPath.row)];
    // The editor grows from the row, moved to the left margin and a little lower.
    auto* window = view()->window();
    auto rect = window ? tableView.convertRect(tableView.rectForRowAtIndexPath(indexPath), window)
                       : tableView.rectForRowAtIndexPath(indexPath);
    rect.origin.x = 20;
    rect.origin.y += 50;
    if (auto delegate = delegate_.lock())
        delegate->recentViewControllerOpenRow(*this, *selectedRow_, rect, !selectedRow_->isIncome());
}

void RecentViewController::didUpdateCompleted()
{
    // The rows are copies taken when the list was read: an edit shows only once they are read
    // again.
    fillTableDetails();
}

void RecentViewController::didDeleteTapped()
{
    if (selectedRow_)
        transactionrows::askToDelete(self(), *selectedRow_, &RecentViewController::recentTableView_);
}

void RecentViewController::deleteRecordFromTableView(const HistoryRow& row)
{
    if (!row.isGone())
        transactionrows::deleteFromStore(self(), row, &RecentViewController::fillTableDetails);
    std::erase_if(listContent_, [&](const HistoryRow& each) { return each.isSameRow(row); });
    recentTableView_->reloadData();
}

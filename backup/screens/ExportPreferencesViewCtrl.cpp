#include "backup/screens/ExportPreferencesViewCtrl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include "backup/screens/CsvExportJob.h"
#include "backup/screens/ExportPeriodViewCtrl.h"
#include "backup/screens/ExportTransTypeViewCtrl.h"
#include "backup/screens/ExportViewAccountListCtrl.h"
#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/LoaderView.h"
#include "interface/MessageAlert.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VlxButton.h"
#include "store/AccountManager.h"

namespace {

constexpr double kTableHeight = 300;
constexpr double kTableHeaderGap = 15;
constexpr double kPreferencesRowHeight = 50;
constexpr double kPreferencesHeaderHeight = 40;
constexpr double kArrowWidth = 250;
constexpr double kArrowHeight = 100;
constexpr double kCaptionHeight = 30;

using backup::screens::detail::mediumDate;

} // namespace

ExportPreferencesViewCtrl::ExportPreferencesViewCtrl(Texts texts)
    : texts_(std::move(texts))
    , tableRowList_ { "Account", "Period", "Transaction Type" }
{
    setTitle(texts_.title);
}

void ExportPreferencesViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    auto self = std::static_pointer_cast<ExportPreferencesViewCtrl>(sharedController());
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    auto titleLabel = std::make_shared<NavBarTitleLabel>();
    titleLabel->setText(texts_.title);
    titleLabel->setFrame({ { 0, 0 }, { 200, 44 } });
    navigationItem().setTitleView(titleLabel);

    // The screen is as wide as the pane it is shown in.
    double width = view()->bounds().size.width;
    double height = view()->bounds().size.height;
    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect { { 0, 0 }, { width, height } });
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    scrollView_->setAlwaysBounceVertical(true);
    view()->addSubview(scrollView_);

    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, { width, kTableHeight } }, ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    tableView_->setBackgroundView(nullptr);
    tableView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setScrollEnabled(false);
    tableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, kTableHeaderGap } }));
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    scrollView_->addSubview(tableView_);

    arrowButton_ = std::make_shared<VlxButton>(
        ui::Rect { { (width - kArrowWidth) / 2, kTableHeight }, { kArrowWidth, kArrowHeight } });
    auto arrow = ui::Image::named("uploadArrow.png");
    arrow = arrow ? arrow->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
    arrowButton_->setImage(arrow);
    arrowButton_->setImage(arrow, ui::ControlState::Highlighted);
    arrowButton_->setTintColor(theme->fg_color_set_.theme_font_color_);
    arrowButton_->setAutoresizingMask(
        ui::AutoresizingMask::FlexibleLeftMargin | ui::AutoresizingMask::FlexibleRightMargin);
    arrowButton_->setAccessibilityIdentifier(title() + ".arrow");
    arrowButton_->addAction(
        [this](ui::Control&) {
            if (!exporting_)
                arrowButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    scrollView_->addSubview(arrowButton_);
    captionLbl_
        = std::make_shared<ui::Label>(ui::Rect { { 0, kTableHeight + kArrowHeight }, { width, kCaptionHeight } });
    captionLbl_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    captionLbl_->setFont(ui::Font::named("Avenir-Book", 15));
    captionLbl_->setTextAlignment(ui::TextAlignment::Center);
    captionLbl_->setText(texts_.caption);
    captionLbl_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    scrollView_->addSubview(captionLbl_);
    scrollView_->setContentSize({ width, kTableHeight + kArrowHeight + kCaptionHeight });

    auto frame = rootViewCtrl_.lock();
    account_ = frame ? frame->defaultAccount() : nullptr;
    if (!account_)
        account_ = AccountManager().getDefaultAccount();

    loaderView_ = std::make_shared<LoaderView>(LoaderView::centredFrame({ width, height }));
    loaderView_->setUserInteractionEnabled(false);
    view()->addSubview(loaderView_);

    backup::screens::detail::setBackButton(*this, base::L("Back"));
}

void ExportPreferencesViewCtrl::viewWillAppear(bool)
{
    updateView();
}

void ExportPreferencesViewCtrl::updateView()
{
    if (!isAllAccountSelected_) {
        auto accounts = AccountManager().getAccountList();
        bool present = account_ && std::any_of(accounts.begin(), accounts.end(), [&](const auto& account) {
            return account->text("accountId") == account_->text("accountId");
        });
        if (!present) {
            auto frame = rootViewCtrl_.lock();
            account_ = frame ? frame->defaultAccount() : nullptr;
            if (!account_)
                account_ = AccountManager().getDefaultAccount();
        }
    }
    if (tableView_)
        tableView_->reloadData();
}

void ExportPreferencesViewCtrl::backButtonTapped()
{
    auto* navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}

std::vector<std::string> ExportPreferencesViewCtrl::rowValues() const
{
    std::string account = isAllAccountSelected_ ? base::L("All") : account_ ? account_->text("name") : std::string();
    std::string period = isCustomRange_ ? selectedPeriod_ : base::L(selectedPeriod_);
    return { account, period, base::L(selectedTransType_) };
}

int ExportPreferencesViewCtrl::numberOfSectionsInTableView(ui::TableView& tableView)
{
    return sendCell(tableView) ? 2 : 1;
}

int ExportPreferencesViewCtrl::numberOfRowsInSection(ui::TableView&, int section)
{
    return section == 0 ? int(tableRowList_.size()) : 1;
}

std::optional<double> ExportPreferencesViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kPreferencesRowHeight;
}

std::optional<double> ExportPreferencesViewCtrl::heightForHeaderInSection(ui::TableView&, int)
{
    return kPreferencesHeaderHeight;
}

std::shared_ptr<ui::View> ExportPreferencesViewCtrl::viewForHeaderInSection(ui::TableView&, int section)
{
    double width = view()->bounds().size.width;
    if (section != 0)
        return std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, kPreferencesHeaderHeight } });
    return backup::screens::detail::makeSectionHeader(width, kPreferencesHeaderHeight, texts_.header);
}

std::shared_ptr<ui::TableViewCell> ExportPreferencesViewCtrl::sendCell(ui::TableView&)
{
    return nullptr;
}

std::shared_ptr<ui::TableViewCell> ExportPreferencesViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 1)
        return sendCell(tableView);
    auto cell = ThemedTableViewCell::dequeue(
        tableView, "cellIdentifier", ui::TableViewCellStyle::Value1, [](ui::TableViewCell& made) {
            auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("rightArrow.png"));
            arrow->setHighlightedImage(ui::Image::named("rightArrow.png"));
            made.setAccessoryView(arrow);
            made.detailTextLabel().setFont(ui::Font::named("Avenir-Medium", 16));
        });
    cell->detailTextLabel().setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    cell->textLabel().setText(base::L(tableRowList_.at(std::size_t(indexPath.row))));
    cell->detailTextLabel().setText(rowValues().at(std::size_t(indexPath.row)));
    cell->setAccessibilityIdentifier(title() + ".row" + std::to_string(indexPath.row));
    return cell;
}

void ExportPreferencesViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) {
        if (!exporting_)
            arrowButtonTapped();
        return;
    }
    auto* navigation = navigationController();
    if (!navigation || exporting_)
        return;
    auto self = std::static_pointer_cast<ExportPreferencesViewCtrl>(sharedController());
    std::shared_ptr<ui::ViewController> next;
    if (indexPath.row == 0) {
        auto list = std::make_shared<ExportViewAccountListCtrl>();
        list->setDelegate(std::weak_ptr<ExportViewAccountListDelegate>(self));
        list->setSelectedAccount(isAllAccountSelected_, account_);
        next = list;
    } else if (indexPath.row == 1) {
        auto list = std::make_shared<ExportPeriodViewCtrl>();
        list->setDelegate(std::weak_ptr<ExportPeriodViewCtrlDelegate>(self));
        list->setSelectedPeriod_(isCustomRange_ ? std::string("Custom Range") : selectedPeriod_);
        if (isCustomRange_ && startDate_ && endDate_)
            list->setCustomRange(*startDate_, *endDate_);
        next = list;
    } else {
        auto list = std::make_shared<ExportTransTypeViewCtrl>();
        list->setDelegate(std::weak_ptr<ExportTransTypeViewDelegate>(self));
        list->setSelectedTransactionType_(selectedTransType_);
        next = list;
    }
    navigation->pushViewController(next, true);
}

void ExportPreferencesViewCtrl::accountListSelectedAccount(const std::shared_ptr<AccountRecord>& account)
{
    isAllAccountSelected_ = false;
    account_ = account;
    updateView();
}

void ExportPreferencesViewCtrl::allAccountSelected()
{
    isAllAccountSelected_ = true;
    updateView();
}

void ExportPreferencesViewCtrl::selectedPeriodType(const std::string& period)
{
    isCustomRange_ = false;
    selectedPeriod_ = period;
    updateView();
}

void ExportPreferencesViewCtrl::selectedPeriodRangeWithStartDate(base::Date startDate, base::Date endDate)
{
    startDate_ = startDate;
    endDate_ = endDate;
    isCustomRange_ = true;
    selectedPeriod_ = mediumDate(startDate) + " - " + mediumDate(endDate);
    updateView();
}

void ExportPreferencesViewCtrl::selectedTransactionType(const std::string& transactionType)
{
    selectedTransType_ = transactionType;
    updateView();
}

std::vector<std::shared_ptr<AccountRecord>> ExportPreferencesViewCtrl::exportedAccounts() const
{
    if (isAllAccountSelected_)
        return AccountManager().getAccountList();
    if (account_)
        return { account_ };
    return {};
}

void ExportPreferencesViewCtrl::generateCSV(std::function<void(const base::Status&, std::string data)> done)
{
    if (exporting_)
        return;
    exporting_ = true;
    loaderView_->showLoader();
    // The choices, never the names of accounts or people, go to the log.
    base::trace("Period " + (isCustomRange_ ? std::string("custom range") : selectedPeriod_));
    base::trace("Transaction type " + selectedTransType_);
    base::Date start = startDate_.value_or(base::Date::now());
    base::Date end = endDate_.value_or(base::Date::now());
    std::weak_ptr<ui::ViewController> weak = sharedController();
    CsvExportJob::run(exportedAccounts(), selectedPeriod_, selectedTransType_, start, end,
        [weak, done = std::move(done)](const base::Status& status, std::string data) {
            auto screen = std::static_pointer_cast<ExportPreferencesViewCtrl>(weak.lock());
            if (!screen)
                return;
            screen->exporting_ = false;
            done(status, std::move(data));
        });
}

void ExportPreferencesViewCtrl::showMessage(const std::string& message)
{
    MessageAlert::show("", message);
}

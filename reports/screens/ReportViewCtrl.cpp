#include "reports/screens/ReportViewCtrl.h"

#include <cmath>
#include <string>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/services/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/PurseAppShortcuts.h"
#include "interface/ScreenDestinations.h"
#include "interface/ThemedTableViewCell.h"
#include "reports/screens/PieChartViewCtrl.h"
#include "reports/screens/ReportChrome.h"
#include "reports/screens/TimeLineReportViewCtrl.h"
#include "reports/screens/TopExpenseViewCtrl.h"
#include "reports/screens/TopIncomeViewCtrl.h"
#include "reports/screens/detail/ReportScreenParts.h"

namespace {

struct MenuRow {
    const char* title;
    const char* icon;
    const char* event; // nullptr: none logged
};

const MenuRow kRows[ReportViewCtrl::kRowCount] = {
    { "Category Reports", "PieReportBlue_Reports", "Report_Category" },
    { "Top Income", "topincome", nullptr },
    { "Top Expense", "topexpenses", "Report_Top_Expense" },
    { "Timeline Reports", "timelinereports", nullptr },
    { "Email Transactions", "email", "Report_Email_Transaction" },
    { "Upload Spreadsheet", "upload", "Report_Upload_Spreadsheet" },
};

const char* const kCellIdentifier = "Cell";

using reports::detail::theme;

} // namespace

ReportViewCtrl::ReportViewCtrl()
{
    setTitle(base::L("Reports"));
}

void ReportViewCtrl::viewDidLoad()
{
    // 1. A launch from the "Reports" quick action ends here.
    auto& shortcuts = PurseAppShortcuts::instance();
    if (shortcuts.appLaunchedWithShortcut() && shortcuts.getAppShortcutType() == "reportType") {
        shortcuts.setAppLaunchedWithShortcut(false);
        shortcuts.setAppShortcutType(std::nullopt);
    }
    const auto current = theme();
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    std::weak_ptr<ReportViewCtrl> weak = std::static_pointer_cast<ReportViewCtrl>(sharedController());

    // 2. The account as the title, which opens the switcher.
    auto account = reports::detail::defaultAccount(rootViewCtrl_);
    viewTitle_value_ = ReportChrome::makeTitleLabel(account ? account->text("name") : "", [weak] {
        if (auto screen = weak.lock())
            screen->accountSelectionViewButtonTapped();
    });
    navigationItem().setTitleView(viewTitle_value_);

    // 3. The menu, filling the screen and following its size (a pane of the tablet as well).
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    tableView_->setAccessibilityIdentifier("reports.menu");
    tableView_->layer().setShadowColor(ui::Color::black());
    tableView_->layer().setShadowRadius(3);
    tableView_->layer().setShadowOffset({ 0, 3 });
    tableView_->layer().setShadowOpacity(0.1);
    auto self = std::static_pointer_cast<ReportViewCtrl>(sharedController());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(tableView_);

    // 4. The dots button on the right; the left slot is held by an empty button, which is nothing
    //    to press and so no stop of the keys.
    auto dots = ReportChrome::makeDotsButton({ 80, 44 }, [weak] {
        if (auto screen = weak.lock())
            screen->accountSelectionViewButtonTapped();
    });
    navigationItem().setRightBarButtonItem(dots);
    auto empty = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 0, 0 }, { 80, 50 } });
    empty->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->emptyButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    empty->setUserInteractionEnabled(false);
    navigationItem().setLeftBarButtonItem(empty);
}

void ReportViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    refreshTitle();
}

void ReportViewCtrl::viewDidAppear(bool animated)
{
    if (tableView_)
        tableView_->setFrame({ { 0, 0 }, { view()->bounds().size.width, std::floor(view()->bounds().size.height) } });
    ui::ViewController::viewDidAppear(animated);
    auto account = reports::detail::defaultAccount(rootViewCtrl_);
    base::trace("Reports menu shown: " + (account ? account->text("name") : std::string()));
}

void ReportViewCtrl::refreshTitle()
{
    auto account = reports::detail::defaultAccount(rootViewCtrl_);
    if (viewTitle_value_)
        viewTitle_value_->setText(account ? account->text("name") : "");
}

void ReportViewCtrl::accountSelectionViewButtonTapped()
{
    auto self = std::static_pointer_cast<ReportViewCtrl>(sharedController());
    ReportChrome::openAccountSwitcher(
        *view(), rootViewCtrl_, std::static_pointer_cast<AccountSelectionViewDelegate>(self));
}

void ReportViewCtrl::didAccountSelected(const std::shared_ptr<AccountRecord>&)
{
    refreshTitle();
}

int ReportViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return kRowCount;
}

std::shared_ptr<ui::TableViewCell> ReportViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = ThemedTableViewCell::dequeue(
        tableView, kCellIdentifier, ui::TableViewCellStyle::Default, [](ui::TableViewCell& made) {
            made.setAccessoryView(std::make_shared<ui::ImageView>(ui::Image::named("rightArrow")));
        });
    const auto& row = kRows[indexPath.row];
    cell->textLabel().setText(base::L(row.title));
    auto icon = ui::Image::named(row.icon);
    cell->imageView().setImage(icon ? icon->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    cell->imageView().setTintColor(current->fg_color_set_.theme_font_color_);
    cell->setAccessibilityIdentifier(std::string("reports.row.") + std::to_string(indexPath.row));
    return cell;
}

std::optional<double> ReportViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

void ReportViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (row < 0 || row >= kRowCount)
        return;
    if (kRows[row].event)
        services::Analytics::logEvent(kRows[row].event);
    if (row <= 3) {
        pushReport(row);
        return;
    }
    if (row == 4)
        openEmailExport(tableView, indexPath);
    else
        openSpreadsheetUpload();
}

void ReportViewCtrl::pushReport(int row)
{
    std::shared_ptr<ui::ViewController> screen;
    switch (row) {
    case 0: {
        auto report = std::make_shared<PieChartViewCtrl>();
        report->disableDoneBtn(true);
        report->setRootViewCtrl_(rootViewCtrl_);
        screen = report;
        break;
    }
    case 1: {
        auto report = std::make_shared<TopIncomeViewCtrl>();
        report->setRootViewCtrl_(rootViewCtrl_);
        screen = report;
        break;
    }
    case 2: {
        auto report = std::make_shared<TopExpenseViewCtrl>();
        report->setRootViewCtrl_(rootViewCtrl_);
        screen = report;
        break;
    }
    default: {
        auto report = std::make_shared<TimeLineReportViewCtrl>();
        report->setRootViewCtrl_(rootViewCtrl_);
        screen = report;
        break;
    }
    }
    base::trace(std::string("Report opened: ") + kRows[row].title);
    if (auto* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void ReportViewCtrl::openEmailExport(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto* window = view()->window();
    if (!window)
        return;
    auto rect = tableView.convertRect(tableView.rectForRowAtIndexPath(indexPath), tableView.superview());
    rect.origin.y += 5;
    // The popup keeps a copy of the tapped row.
    const auto& row = kRows[indexPath.row];
    base::trace(std::string("Report opened: ") + row.title);
    ScreenDestinations::openPopup(
        ScreenDestinations::Popup::EmailTransactions, *window, rect, ui::Image::named(row.icon), base::L(row.title));
}

// The upload card slides up over this screen; its Drive popup opens over it once the export is
// written.
void ReportViewCtrl::openSpreadsheetUpload()
{
    auto* window = view()->window();
    if (!window)
        return;
    ui::View* host = navigationController() ? navigationController()->view().get() : view().get();
    ScreenDestinations::openPopup(ScreenDestinations::Popup::UploadSpreadsheet, *window, {}, nullptr, "", host);
}

#include "settings/screens/UtilsViewCtrl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/MessageAlert.h"
#include "interface/ScreenDestinations.h"
#include "interface/TextContrast.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VlxNavBarBottomLine.h"
#include "settings/screens/SettingsScreenStyle.h"
#include "store/AccountManager.h"

namespace {

constexpr double kRowHeight = 50;
constexpr double kHeaderHeight = 40;
constexpr double kHeaderGap = 15; // the empty table header above the first section
constexpr double kBottomInset = 64;
// Where the transfer popup grows from: the tapped row moved in from the edge and down a row.
constexpr double kTransferOriginX = 20;
constexpr double kTransferOriginDrop = 50;
// The export popups keep a hidden copy of the tapped row 5 points below it.
constexpr double kExportOriginDrop = 5;

std::string upper(std::string text)
{
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

} // namespace

UtilsViewCtrl::UtilsViewCtrl()
{
    setTitle(base::L("Utilities"));
}

void UtilsViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    if (auto* navigation = navigationController()) {
        auto& bar = navigation->navigationBar();
        double width = bar.bounds().size.width;
        auto line
            = std::make_shared<VlxNavBarBottomLine>(ui::Rect { { 0, bar.bounds().size.height - 1 }, { width, 1 } });
        line->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
        bar.addSubview(line);
    }

    auto self = std::static_pointer_cast<UtilsViewCtrl>(sharedController());
    double width = AppCentral::instance().appScreenWidth();
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, { width, std::floor(view()->bounds().size.height) } }, ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    SettingsScreenStyle::styleTable(*tableView_);
    tableView_->layer().setBorderWidth(1);
    tableView_->layer().setBorderColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setContentInset({ 0, 0, kBottomInset, 0 });
    tableView_->setTag(kTableTag);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, kHeaderGap } }));
    view()->addSubview(tableView_);

    cellTitleNameArr_
        = { { base::L("Account Transfer"), base::L("Recurring Transactions") }, { base::L("Backup / Restore") },
              { base::L("Email Transactions"), base::L("Upload Spreadsheet"), base::L("Cloud Sync") } };
    cellImageNameArr_
        = { { "actransfer.png", "recurring.png" }, { "backup.png" }, { "email.png", "upload.png", "Dropbox.png" } };
    std::weak_ptr<UtilsViewCtrl> weak = self;
    SettingsScreenStyle::addBackButton(*this, 8, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void UtilsViewCtrl::viewWillAppear(bool)
{
    updateView();
}

void UtilsViewCtrl::updateView()
{
    if (auto* table = dynamic_cast<ui::TableView*>(view()->viewWithTag(kTableTag)))
        table->reloadData();
}

void UtilsViewCtrl::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}

int UtilsViewCtrl::numberOfSectionsInTableView(ui::TableView&)
{
    return int(cellTitleNameArr_.size());
}

int UtilsViewCtrl::numberOfRowsInSection(ui::TableView&, int section)
{
    return int(cellTitleNameArr_.at(size_t(section)).size());
}

std::optional<double> UtilsViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::optional<double> UtilsViewCtrl::heightForHeaderInSection(ui::TableView&, int)
{
    return kHeaderHeight;
}

std::shared_ptr<ui::View> UtilsViewCtrl::viewForHeaderInSection(ui::TableView&, int section)
{
    auto theme = AppThemeConfig::instance().getTheme();
    double width = AppCentral::instance().appScreenWidth();
    auto header = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, kHeaderHeight } });
    auto label = std::make_shared<ui::Label>(ui::Rect { { 20, 8 }, { width, 20 } });
    label->setFont(ui::Font::named("Avenir-Heavy", 17));
    // A faded title, as faded as still reads on the screen's background.
    label->setTextColor(readableTextColor(
        theme->bg_color_set_.non_text_bg_color_, theme->fg_color_set_.text_font_color_.withAlpha(0.54)));
    static const char* const kHeaders[] = { "Transaction", "Email Backup", "Export" };
    label->setText(upper(base::L(kHeaders[std::min(section, 2)])));
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> UtilsViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "Cell", ui::TableViewCellStyle::Value1,
        [](ui::TableViewCell& made) { made.textLabel().setNumberOfLines(0); });
    SettingsScreenStyle::styleMenuCell(*cell, cellTitleNameArr_.at(size_t(indexPath.section)).at(size_t(indexPath.row)),
        cellImageNameArr_.at(size_t(indexPath.section)).at(size_t(indexPath.row)));
    cell->detailTextLabel().setText("");
    cell->setAccessoryView(SettingsScreenStyle::arrowView());
    return cell;
}

void UtilsViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0 && indexPath.row == 0) {
        openAccountTransfer(tableView, indexPath);
        return;
    }
    if (indexPath.section == 2 && indexPath.row < 2) {
        openExportPopup(tableView, indexPath);
        return;
    }
    auto screen = indexPath.section == 0 ? ScreenDestinations::Screen::RecurringTransactions
        : indexPath.section == 1         ? ScreenDestinations::Screen::BackupRestore
                                         : ScreenDestinations::Screen::CloudSync;
    auto next = ScreenDestinations::make(screen);
    if (next && navigationController())
        navigationController()->pushViewController(next, true);
}

void UtilsViewCtrl::openAccountTransfer(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (AccountManager().getAccountList().size() < 2) {
        MessageAlert::show("", base::L("For using this feature you need atleast two accounts"));
        return;
    }
    auto* window = view()->window();
    if (!window)
        return;
    auto row = tableView.rectForRowAtIndexPath(indexPath);
    auto from = tableView.convertRect(row, window);
    from.origin.x = kTransferOriginX;
    from.origin.y += kTransferOriginDrop;
    ScreenDestinations::openAccountTransfer(*window, from);
}

void UtilsViewCtrl::openExportPopup(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto* window = view()->window();
    if (!window)
        return;
    // The popup starts from the tapped row, in the window's coordinates, a little lower.
    auto from = tableView.convertRect(tableView.rectForRowAtIndexPath(indexPath), window);
    from.origin.y += kExportOriginDrop;
    const auto& title = cellTitleNameArr_.at(2).at(size_t(indexPath.row));
    auto icon = SettingsScreenStyle::templateImage(cellImageNameArr_.at(2).at(size_t(indexPath.row)));
    ScreenDestinations::openPopup(indexPath.row == 0 ? ScreenDestinations::Popup::EmailTransactions
                                                     : ScreenDestinations::Popup::UploadSpreadsheet,
        *window, from, icon, title);
}

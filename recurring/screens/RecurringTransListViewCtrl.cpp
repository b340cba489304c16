#include "recurring/screens/RecurringTransListViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppThemeConfig.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/ThemedTableViewCell.h"
#include "recurring/screens/RecurringAccTransferViewCtrl.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/RecurringTransViewCtrl.h"

namespace {

constexpr double kListRowHeight = 50;
constexpr double kListHeaderHeight = 40;

} // namespace

void RecurringTransListViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    loadList(base::L("Recurring Transactions"), RecurringScreenStyle::TableWidth::AppContent);
    cellTitleNameArr_ = { base::L("Recurring Account Transfer"), base::L("Recurring Income & Expense") };
    cellImageNameArr_ = { "actransfer.png", "recurring.png" };
    tableView_->reloadData();

    auto title = std::make_shared<NavBarTitleLabel>();
    title->setText(base::L("Recurring Transactions"));
    navigationItem().setTitleView(title);
    base::trace("Recurring Transactions menu shown");
}

int RecurringTransListViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(cellTitleNameArr_.size());
}

std::optional<double> RecurringTransListViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kListRowHeight;
}

std::optional<double> RecurringTransListViewCtrl::heightForHeaderInSection(ui::TableView&, int)
{
    return kListHeaderHeight;
}

std::shared_ptr<ui::TableViewCell> RecurringTransListViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto cell
        = ThemedTableViewCell::dequeue(tableView, "Cell", ui::TableViewCellStyle::Value1, [](ui::TableViewCell& made) {
              made.textLabel().setNumberOfLines(0);
              made.setAccessoryView(RecurringScreenStyle::arrowView());
          });
    auto row = static_cast<std::size_t>(indexPath.row);
    cell->detailTextLabel().setText("");
    auto image = ui::Image::named(cellImageNameArr_.at(row));
    cell->imageView().setImage(image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    cell->imageView().setTintColor(theme->fg_color_set_.theme_font_color_);
    cell->textLabel().setText(cellTitleNameArr_.at(row));
    cell->setAccessibilityIdentifier("Row " + cellTitleNameArr_.at(row));
    return cell;
}

void RecurringTransListViewCtrl::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    std::shared_ptr<ui::ViewController> next;
    if (indexPath.row == 0) {
        auto list = std::make_shared<RecurringAccTransferViewCtrl>();
        list->setRootViewCtrl_(rootViewCtrl_);
        next = list;
    } else {
        auto list = std::make_shared<RecurringTransViewCtrl>();
        list->setRootViewCtrl_(rootViewCtrl_);
        next = list;
    }
    if (auto* navigation = navigationController())
        navigation->pushViewController(next, true);
}

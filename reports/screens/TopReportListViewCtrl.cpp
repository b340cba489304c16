#include "reports/screens/TopReportListViewCtrl.h"

#include <cmath>

#include "platform/ui/NavigationBar.h"

#include "interface/AppTheme.h"
#include "reports/screens/ReportLayout.h"
#include "reports/screens/detail/ReportScreenParts.h"

void TopReportListViewCtrl::viewWillAppear(bool animated)
{
    updateView();
    ui::ViewController::viewWillAppear(animated);
}

int TopReportListViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return rowCount() == 0 ? 1 : int(rowCount());
}

std::optional<double> TopReportListViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::optional<ui::IndexPath> TopReportListViewCtrl::willSelectRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath)
{
    if (rowCount() == 0)
        return std::nullopt;
    return indexPath;
}

void TopReportListViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (rowCount() == 0 || indexPath.row >= int(rowCount()))
        return;
    openRow(std::size_t(indexPath.row));
}

void TopReportListViewCtrl::addTable(const std::string& accessibilityIdentifier)
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const auto current = reports::detail::theme();
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    const double width = reportContentWidth(*view());
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, { width, std::trunc(view()->bounds().size.height - ui::NavigationBar::kContentHeight) } },
        ui::TableViewStyle::InsetGrouped);
    tableView_->setBackgroundView(nullptr);
    tableView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    auto self = std::static_pointer_cast<TopReportListViewCtrl>(sharedController());
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setTag(kTableTag);
    tableView_->setAccessibilityIdentifier(accessibilityIdentifier);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(tableView_);
    // Out of view, viewWillAppear fetches anyway.
    std::weak_ptr<TopReportListViewCtrl> weak = self;
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto screen = weak.lock())
            screen->updateView();
    });
}

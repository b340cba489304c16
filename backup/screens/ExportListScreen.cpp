#include "backup/screens/ExportListScreen.h"

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppThemeConfig.h"
#include "interface/ThemedTableViewCell.h"

namespace {

constexpr double kListRowHeight = 50;
// The tick's own size: the picture is drawn for a 14 × 11 point box.

} // namespace

ExportListScreen::ExportListScreen(std::string title, ui::TableViewStyle style)
    : style_(style)
{
    setTitle(std::move(title));
}

void ExportListScreen::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    auto self = std::static_pointer_cast<ExportListScreen>(sharedController());
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), style_);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    backup::screens::detail::setBackButton(*this, base::L("Back"));
}

void ExportListScreen::backButtonTapped()
{
    if (auto* navigation = navigationController())
        (void)navigation->popViewControllerAnimated(true);
}

void ExportListScreen::reloadData()
{
    if (tableView_)
        tableView_->reloadData();
}

int ExportListScreen::numberOfRowsInSection(ui::TableView&, int)
{
    return rowCount();
}

std::optional<double> ExportListScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kListRowHeight;
}

std::shared_ptr<ui::TableViewCell> ExportListScreen::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "Cell", ui::TableViewCellStyle::Value1,
        [](ui::TableViewCell& made) { made.setSelectionStyle(ui::TableViewCellSelectionStyle::None); });
    cell->textLabel().setText(rowText(indexPath.row));
    cell->setAccessibilityIdentifier(title() + ".row" + std::to_string(indexPath.row));
    if (!isRowTicked(indexPath.row)) {
        cell->setAccessoryView(nullptr);
        return cell;
    }
    auto theme = AppThemeConfig::instance().getTheme();
    cell->textLabel().setTextColor(theme->fg_color_set_.theme_font_color_);
    cell->setAccessoryView(ThemedTableViewCell::makeTick(theme->fg_color_set_.theme_font_color_));
    return cell;
}

void ExportListScreen::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    didTapRow(indexPath.row);
}

std::vector<std::string> ExportListScreen::rowTexts() const
{
    std::vector<std::string> texts;
    for (int row = 0; row < rowCount(); ++row)
        texts.push_back(rowText(row));
    return texts;
}

int ExportListScreen::tickedRow() const
{
    for (int row = 0; row < rowCount(); ++row)
        if (isRowTicked(row))
            return row;
    return -1;
}

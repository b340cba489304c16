#include "interface/VXShadowTableViewCell.h"

#include "platform/ui/TableView.h"

#include "interface/AppThemeConfig.h"

namespace {

ui::View& shadowLastRow(ui::TableView& tableView, ui::View& view, const ui::IndexPath& indexPath, double radius)
{
    auto& layer = view.layer();
    if (indexPath.row + 1 != tableView.numberOfRowsInSection(indexPath.section)) {
        layer.setShadowOpacity(0);
        return view;
    }
    const bool light = AppThemeConfig::instance().getTheme()->isLight();
    layer.setShadowColor(light ? ui::Color::black() : ui::Color::white());
    layer.setShadowRadius(radius);
    layer.setShadowOpacity(0.1);
    layer.setShadowOffset({ 0, radius });
    return view;
}

} // namespace

ui::View& VXShadowTableViewCell::setShadowForCell(
    ui::TableView& tableView, ui::View& cell, const ui::IndexPath& indexPath)
{
    return shadowLastRow(tableView, cell, indexPath, 3);
}

ui::View& VXShadowTableViewCell::setMinimumShadowForCell(
    ui::TableView& tableView, ui::View& cell, const ui::IndexPath& indexPath)
{
    return shadowLastRow(tableView, cell, indexPath, 0.25);
}

ui::View& VXShadowTableViewCell::setShadowForView(
    ui::TableView& tableView, ui::View& view, const ui::IndexPath& indexPath)
{
    return shadowLastRow(tableView, view, indexPath, 3);
}

#include "settings/screens/SwitchRowsViewCtrl.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/Constants.h"
#include "interface/TextContrast.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VXShadowTableViewCell.h"
#include "settings/screens/SettingsScreenStyle.h"

SwitchRowsViewCtrl::SwitchRowsViewCtrl(std::string title)
{
    setTitle(std::move(title));
}

void SwitchRowsViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    sections_ = makeSections();
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    auto self = std::static_pointer_cast<SwitchRowsViewCtrl>(sharedController());
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    SettingsScreenStyle::styleTable(*tableView_);
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    std::weak_ptr<SwitchRowsViewCtrl> weak = self;
    SettingsScreenStyle::addBackButton(*this, 8, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void SwitchRowsViewCtrl::viewWillAppear(bool)
{
    updateView();
}

void SwitchRowsViewCtrl::viewDidAppear(bool)
{
    // The last row scrolls clear of a tab bar the screen lies under.
    if (tableView_) {
        auto insets = tableView_->contentInset();
        insets.bottom = Constants::bottomCoveredIn(*this);
        tableView_->setContentInset(insets);
    }
}

void SwitchRowsViewCtrl::updateView()
{
    if (tableView_)
        tableView_->reloadData();
}

void SwitchRowsViewCtrl::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}

int SwitchRowsViewCtrl::numberOfSectionsInTableView(ui::TableView&)
{
    return int(sections_.size());
}

int SwitchRowsViewCtrl::numberOfRowsInSection(ui::TableView&, int section)
{
    return int(sections_.at(size_t(section)).rows.size());
}

std::optional<double> SwitchRowsViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return rowHeight();
}

std::optional<std::string> SwitchRowsViewCtrl::titleForHeaderInSection(ui::TableView&, int section)
{
    const auto& header = sections_.at(size_t(section)).header;
    return header.empty() ? std::nullopt : std::optional(header);
}

std::optional<std::string> SwitchRowsViewCtrl::titleForFooterInSection(ui::TableView&, int section)
{
    const auto& footer = sections_.at(size_t(section)).footer;
    return footer.empty() ? std::nullopt : std::optional(footer);
}

// Headers read as written (not upper-cased), in the heavy face, in the text colour half seen (as far
// as it still reads on the screen's background).
void SwitchRowsViewCtrl::willDisplayHeaderView(ui::TableView&, ui::View& view, int section)
{
    auto theme = AppThemeConfig::instance().getTheme();
    for (const auto& subview : view.subviews()) {
        auto* label = dynamic_cast<ui::Label*>(subview.get());
        if (!label)
            continue;
        label->setFont(ui::Font::named("Avenir-Heavy", 16));
        label->setText(sections_.at(size_t(section)).header);
        label->setTextColor(readableTextColor(
            theme->bg_color_set_.non_text_bg_color_, theme->fg_color_set_.text_font_color_.withAlpha(0.54)));
    }
}

std::optional<double> SwitchRowsViewCtrl::heightForFooterInSection(ui::TableView& tableView, int section)
{
    const auto& footer = sections_.at(size_t(section)).footer;
    if (footer.empty())
        return std::nullopt;
    // The toolkit's footer label: 13-point system text inset by the rows' margins.
    constexpr double kFooterInsets = 72;
    constexpr double kFooterPadding = 16;
    ui::Label measure;
    measure.setFont(ui::Font::systemFontOfSize(13));
    measure.setNumberOfLines(0);
    measure.setText(footer);
    double width = std::max(0.0, tableView.bounds().size.width - kFooterInsets);
    return measure.sizeThatFits({ width, 1e6 }).height + kFooterPadding;
}

std::shared_ptr<ui::TableViewCell> SwitchRowsViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "Cell", ui::TableViewCellStyle::Default);
    VXShadowTableViewCell::setShadowForCell(tableView, *cell, indexPath);
    const auto& row = sections_.at(size_t(indexPath.section)).rows.at(size_t(indexPath.row));
    SettingsScreenStyle::styleMenuCell(*cell, row.title, row.icon);
    cell->textLabel().setNumberOfLines(0);
    if (!row.isOn) {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
        cell->setAccessoryView(SettingsScreenStyle::arrowView());
        return cell;
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto toggle = std::make_shared<ui::Switch>();
    toggle->setOn(row.isOn());
    toggle->setAccessibilityIdentifier(row.title);
    toggle->setAccessibilityLabel(row.title);
    auto changed = row.changed;
    toggle->addAction(
        [changed](ui::Control& sender) {
            if (changed)
                changed(static_cast<ui::Switch&>(sender).isOn());
        },
        ui::ControlEvents::ValueChanged);
    cell->setAccessoryView(toggle);
    return cell;
}

void SwitchRowsViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& row = sections_.at(size_t(indexPath.section)).rows.at(size_t(indexPath.row));
    if (!row.isOn && row.tapped)
        row.tapped();
}

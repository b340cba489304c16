#include "reports/screens/PieChartMainView.h"

#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/ThemedTableViewCell.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/ReportLayout.h"
#include "reports/screens/detail/ReportScreenParts.h"

namespace {

constexpr int kNameTag = 1;
constexpr int kAmountTag = 2;
constexpr int kDotTag = 3;
constexpr double kDotSize = 12;
constexpr double kTopInset = 10;
constexpr double kLegendGap = 10;
constexpr double kLegendExtra = 80; // room for the section headers and the inset corners
constexpr double kOthersHeaderHeight = 30;
constexpr double kNoHeight = 0.001;
const char* const kLegendCellIdentifier = "kCell";

using reports::detail::theme;

} // namespace

std::shared_ptr<PieChartMainView> PieChartMainView::make(
    const ui::Rect& frame, PieChartData data, std::weak_ptr<AppFrame> rootViewCtrl)
{
    auto view = std::make_shared<PieChartMainView>(frame, std::move(data), std::move(rootViewCtrl));
    view->setPiechart();
    return view;
}

PieChartMainView::PieChartMainView(const ui::Rect& frame, PieChartData data, std::weak_ptr<AppFrame> rootViewCtrl)
    : ui::View(frame)
    , data_(std::move(data))
    , rootViewCtrl_(std::move(rootViewCtrl))
    , legendColorArr_(getSliceColors())
{
    scrollView_value_
        = std::make_shared<ui::ScrollView>(ui::Rect { { 0, 0 }, { reportContentWidth(*this), frame.size.height } });
    scrollView_value_->setAlwaysBounceVertical(true);
    scrollView_value_->setContentInset({ kTopInset, 0, 0, 0 });
    scrollView_value_->setShowsVerticalScrollIndicator(false);
    scrollView_value_->setAccessibilityIdentifier("pieChart.scroll");
    addSubview(scrollView_value_);
}

std::vector<ui::Color> PieChartMainView::getSliceColors()
{
    return { ui::Color::fromRGBA8(0xff, 0x70, 0x07), ui::Color::fromRGBA8(0xe6, 0xf2, 0x6d),
        ui::Color::fromRGBA8(0x0b, 0x7d, 0xe3), ui::Color::fromRGBA8(0xff, 0x38, 0x11),
        ui::Color::fromRGBA8(0x6e, 0xdb, 0xf3), ui::Color::fromRGBA8(0xe3, 0x5a, 0xb8),
        ui::Color::fromRGBA8(0xff, 0xea, 0x3a), ui::Color::fromRGBA8(0x16, 0xdf, 0x24) };
}

void PieChartMainView::setPiechart()
{
    const auto current = theme();
    const double width = reportContentWidth(*this);
    if (data_.isEmpty()) {
        if (noDataLbl_value_)
            noDataLbl_value_->removeFromSuperview();
        noDataLbl_value_ = std::make_shared<ui::Label>(ui::Rect { { 0, 80 }, { width, 60 } });
        noDataLbl_value_->setNumberOfLines(0);
        noDataLbl_value_->setText(base::L("No data is available for this duration"));
        noDataLbl_value_->setFont(ui::Font::named("Avenir-Book", 15));
        noDataLbl_value_->setTextAlignment(gfx::TextAlignment::Center);
        noDataLbl_value_->setTextColor(current->fg_color_set_.text_font_color_);
        scrollView_value_->addSubview(noDataLbl_value_);
        return;
    }
    // The chart: the slices in the legend's colours, and the rest of the total as one grey slice.
    pieChartView_ = PieChartView::make({ { 0, 0 }, { width, kChartHeight } });
    pieChartView_->setAccessibilityIdentifier("pieChart.chart");
    pieChartView_->setSlices(data_.values_, legendColorArr_, data_.otherCategory_.empty() ? 0 : data_.othersShare());
    scrollView_value_->addSubview(pieChartView_);
    pieChartView_->reloadData();

    const double rows = double(data_.category_.size() + data_.otherCategory_.size());
    const double top = kChartHeight + kLegendGap;
    tableView_value_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, top }, { width, rows * kRowHeight + kLegendExtra } }, ui::TableViewStyle::InsetGrouped);
    tableView_value_->setAccessibilityIdentifier("pieChart.legend");
    tableView_value_->setBackgroundView(std::make_shared<ui::View>());
    tableView_value_->setBackgroundColor(ui::Color::clear());
    auto self = std::static_pointer_cast<PieChartMainView>(sharedView());
    tableView_value_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_value_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_value_->setTableFooterView(std::make_shared<ui::View>());
    tableView_value_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    tableView_value_->setScrollEnabled(false);
    scrollView_value_->addSubview(tableView_value_);
    tableView_value_->reloadData();
    scrollView_value_->setContentSize({ width, tableView_value_->frame().maxY() });
}

int PieChartMainView::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

int PieChartMainView::numberOfRowsInSection(ui::TableView&, int section)
{
    return int(section == 0 ? data_.category_.size() : data_.otherCategory_.size());
}

std::shared_ptr<ui::TableViewCell> PieChartMainView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = ThemedTableViewCell::dequeue(
        tableView, kLegendCellIdentifier, ui::TableViewCellStyle::Default, [&](ui::TableViewCell& made) {
            made.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            const double width = tableView.bounds().size.width;
            auto dot
                = std::make_shared<ui::View>(ui::Rect { { 15, (kRowHeight - kDotSize) / 2 }, { kDotSize, kDotSize } });
            dot->layer().setCornerRadius(kDotSize / 2);
            dot->setTag(kDotTag);
            made.contentView().addSubview(dot);
            auto name = std::make_shared<ui::Label>(ui::Rect { { 35, 0 }, { (width - 30) / 2, kRowHeight } });
            name->setTag(kNameTag);
            name->setTextColor(current->fg_color_set_.text_font_color_);
            name->setNumberOfLines(2);
            name->setFont(ui::Font::named("Avenir-Medium", 16));
            made.contentView().addSubview(name);
            auto amount = std::make_shared<ui::Label>(ui::Rect { { width / 2, 0 }, { (width - 90) / 2, kRowHeight } });
            amount->setTag(kAmountTag);
            amount->setTextColor(current->fg_color_set_.detail_text_font_color_);
            amount->setTextAlignment(gfx::TextAlignment::Right);
            amount->setFont(ui::Font::named("Avenir-Book", 16));
            made.contentView().addSubview(amount);
        });
    const bool others = indexPath.section == 1;
    const auto row = std::size_t(indexPath.row);
    auto* dot = cell->contentView().viewWithTag(kDotTag);
    auto* name = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kNameTag));
    auto* amount = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kAmountTag));
    const auto& names = others ? data_.otherCategory_ : data_.category_;
    const auto& amounts = others ? data_.otherRealValues_ : data_.realValues_;
    if (dot)
        dot->setBackgroundColor(others ? PieChartView::kOthersColor : legendColorArr_[row % legendColorArr_.size()]);
    if (name)
        name->setText(row < names.size() ? names[row] : "");
    if (amount) {
        amount->setText(row < amounts.size() ? reports::detail::amountText(rootViewCtrl_, amounts[row]) : "");
    }
    return cell;
}

std::optional<std::string> PieChartMainView::titleForHeaderInSection(ui::TableView&, int section)
{
    if (section == 1 && !data_.otherValues_.empty())
        return base::L("Others");
    return std::string();
}

std::optional<double> PieChartMainView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::optional<double> PieChartMainView::heightForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? kNoHeight : kOthersHeaderHeight;
}

std::optional<double> PieChartMainView::heightForFooterInSection(ui::TableView&, int)
{
    return kNoHeight;
}

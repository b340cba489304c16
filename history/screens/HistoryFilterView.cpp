#include "history/screens/HistoryFilterView.h"

#include "platform/base/Localization.h"
#include "platform/ui/Control.h"

#include "history/screens/HistoryFilterViewDelegate.h"
#include "interface/AppThemeConfig.h"

namespace {

// The panel: a title over five option rows.
constexpr double kPanelWidth = 280;
constexpr double kTitleInset = 12;

} // namespace

std::shared_ptr<HistoryFilterView> HistoryFilterView::create(const ui::Rect& frame, int filterType)
{
    auto view = std::make_shared<HistoryFilterView>(frame);
    view->setup(filterType);
    return view;
}

HistoryFilterView::HistoryFilterView(const ui::Rect& frame)
    : FilterPopupView(frame,
        {
            .identifier = "historyFilter",
            .title = base::L("Filter by"),
            .filterTitles = { "Day", "Week", "Month", "Year", "All" },
            .panelWidth = kPanelWidth,
            .titleInset = kTitleInset,
        })
{
    setFilterType_(2);
}

void HistoryFilterView::decoratePanel()
{
    naavTitleLabel_ = titleLabel_;
    popupView()->setClipsToBounds(true);
}

ui::Color HistoryFilterView::backgroundDimColor() const
{
    auto& config = AppThemeConfig::instance();
    return config.isDarkThemeSelected() ? ui::Color::withWhite(0.2, 0.7)
                                        : config.getTheme()->fg_color_set_.text_font_color_.withAlpha(0.7);
}

void HistoryFilterView::filterButtonTapped(ui::Control& sender)
{
    auto self = shared_from_this();
    setFilterType_(sender.tag());
    highlightSelectedFilterType(true);
    if (auto delegate = filterDelegate_.lock())
        delegate->didFilterTypeSelected(filterType());
    closeInAnimation();
}

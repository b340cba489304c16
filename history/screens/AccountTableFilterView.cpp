#include "history/screens/AccountTableFilterView.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include "history/screens/AccountTableFilterViewDelegate.h"
#include "interface/AppThemeConfig.h"

namespace {

// The box: a title with a close button over three option rows.
constexpr double kBoxWidth = 260;
constexpr double kCloseSize = 44;

} // namespace

std::shared_ptr<AccountTableFilterView> AccountTableFilterView::create(const ui::Rect& frame, int filterType)
{
    auto view = std::make_shared<AccountTableFilterView>(frame);
    view->setup(filterType);
    return view;
}

AccountTableFilterView::AccountTableFilterView(const ui::Rect& frame)
    : FilterPopupView(frame,
        {
            .identifier = "dashboardFilter",
            .title = base::L("Show expenses of"),
            .filterTitles = { "Day", "Month", "Year" },
            .panelWidth = kBoxWidth,
            .titleInset = kCloseSize,
        })
{
    setFilterType_(1);
}

void AccountTableFilterView::decoratePanel()
{
    navTitleLabel_ = titleLabel_;
    popupView()->layer().setShadowColor(ui::Color::black());
    popupView()->layer().setShadowOffset({ 0, 0 });
    popupView()->layer().setShadowRadius(10);
    popupView()->layer().setShadowOpacity(0.5);
    closeButton_ = std::make_shared<ui::Button>();
    if (auto image = ui::Image::named("filter_close"))
        closeButton_->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    closeButton_->setAccessibilityIdentifier("dashboardFilter.close");
    closeButton_->setAccessibilityLabel(base::L("Close"));
    closeButton_->addAction([this](ui::Control&) { closeButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    popupView()->addSubview(closeButton_);
}

void AccountTableFilterView::layoutSubviews()
{
    FilterPopupView::layoutSubviews();
    if (!closeButton_)
        return;
    const double width = panelWidth();
    closeButton_->setFrame({ width - kCloseSize, (kTitleHeight - kCloseSize) / 2, kCloseSize, kCloseSize });
}

void AccountTableFilterView::setColors()
{
    FilterPopupView::setColors();
    closeButton_->setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.detail_text_font_color_);
}

void AccountTableFilterView::filterButtonTapped(ui::Control& sender)
{
    if (closing_)
        return;
    auto self = std::static_pointer_cast<AccountTableFilterView>(shared_from_this());
    setFilterType_(sender.tag());
    highlightSelectedFilterType(true);
    if (auto delegate = filterDelegate_.lock())
        delegate->didFilterTypeSelected(filterType());
    closing_ = true;
    base::Dispatch::after(kCloseDelaySeconds, [self] { self->closeInAnimation(); });
}

void AccountTableFilterView::closeButtonTapped()
{
    closeInAnimation();
}

#include "history/screens/AccountTableFilterView.h"

#include <algorithm>

#include "history/screens/AccountTableFilterViewDelegate.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {

// The box: a title with a close button over three option rows, centred in the popup.
constexpr double kPanelWidth = 260;
constexpr double kTitleHeight = 54;
constexpr double kRowHeight = 56;
constexpr double kRowInset = 12;
constexpr double kSelectionInset = 10; // above and below the framed label
constexpr double kCloseSize = 44;

const std::array<const char*, AccountTableFilterView::kFilterCount> kFilterTitles = { "Day", "Month", "Year" };

} // namespace

std::shared_ptr<AccountTableFilterView> AccountTableFilterView::create(const ui::Rect& frame, int filterType)
{
    auto view = std::make_shared<AccountTableFilterView>(frame);
    view->filterType_ = filterType;
    view->setup();
    return view;
}

AccountTableFilterView::AccountTableFilterView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void AccountTableFilterView::setup()
{
    bgView_ = std::make_shared<ui::View>(bounds());
    bgView_->setAccessibilityIdentifier("dashboardFilter.background");
    addSubview(bgView_);
    popupView_ = std::make_shared<ui::View>();
    popupView_->layer().setCornerRadius(8);
    popupView_->layer().setShadowColor(ui::Color::black());
    popupView_->layer().setShadowOffset({ 0, 0 });
    popupView_->layer().setShadowRadius(10);
    popupView_->layer().setShadowOpacity(0.5);
    bgView_->addSubview(popupView_);
    navTitleLabel_ = std::make_shared<ui::Label>();
    navTitleLabel_->setText(base::L("Show expenses of"));
    navTitleLabel_->setFont(ui::Font::named("Avenir-Heavy", 18));
    navTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    popupView_->addSubview(navTitleLabel_);
    closeButton_ = std::make_shared<ui::Button>();
    if (auto image = ui::Image::named("filter_close"))
        closeButton_->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    closeButton_->setAccessibilityIdentifier("dashboardFilter.close");
    closeButton_->setAccessibilityLabel(base::L("Close"));
    closeButton_->addAction([this](ui::Control&) { closeButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    popupView_->addSubview(closeButton_);
    selectionView_ = std::make_shared<ui::ImageView>();
    selectionView_->layer().setCornerRadius(5);
    selectionView_->layer().setBorderWidth(1);
    popupView_->addSubview(selectionView_);
    for (int kind = 0; kind < kFilterCount; ++kind) {
        rowViews_[kind] = std::make_shared<ui::View>();
        filterLabeLs_[kind] = std::make_shared<ui::Label>();
        filterLabeLs_[kind]->setText(base::L(kFilterTitles[kind]));
        filterLabeLs_[kind]->setTextAlignment(ui::TextAlignment::Center);
        filterButtons_[kind] = std::make_shared<ui::Button>();
        filterButtons_[kind]->setTag(kind);
        filterButtons_[kind]->setAccessibilityIdentifier("dashboardFilter." + std::to_string(kind));
        filterButtons_[kind]->setAccessibilityLabel(base::L(kFilterTitles[kind]));
        filterButtons_[kind]->addAction(
            [this](ui::Control& sender) { filterButtonTapped(sender); }, ui::ControlEvents::TouchUpInside);
        rowViews_[kind]->addSubview(filterLabeLs_[kind]);
        rowViews_[kind]->addSubview(filterButtons_[kind]);
        popupView_->addSubview(rowViews_[kind]);
    }
    layoutSubviews();
    setColors();
    highlightSelectedFilterType(false);

    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { closeInAnimation(); });
    tap->setNumberOfTapsRequired(1);
    bgView_->addGestureRecognizer(tap);
    tap->setDelegate(std::static_pointer_cast<AccountTableFilterView>(shared_from_this()));
    openInAnimation();
}

void AccountTableFilterView::layoutSubviews()
{
    if (!bgView_)
        return;
    bgView_->setFrame(bounds());
    const double width = std::min(kPanelWidth, bounds().size.width - 2 * kRowInset);
    const double height = kTitleHeight + kFilterCount * kRowHeight + kRowInset;
    // The box is scaled by its transform while it opens and closes; its frame is set untransformed.
    const auto transform = popupView_->transform();
    popupView_->setTransform(ui::AffineTransform::identity());
    popupView_->setFrame({ (bounds().size.width - width) / 2, (bounds().size.height - height) / 2, width, height });
    popupView_->setTransform(transform);
    navTitleLabel_->setFrame({ kCloseSize, 0, width - 2 * kCloseSize, kTitleHeight });
    closeButton_->setFrame({ width - kCloseSize, (kTitleHeight - kCloseSize) / 2, kCloseSize, kCloseSize });
    for (int kind = 0; kind < kFilterCount; ++kind) {
        rowViews_[kind]->setFrame({ 0, kTitleHeight + kind * kRowHeight, width, kRowHeight });
        filterLabeLs_[kind]->setFrame({ kRowInset, 0, width - 2 * kRowInset, kRowHeight });
        filterButtons_[kind]->setFrame({ 0, 0, width, kRowHeight });
    }
    const auto& row = rowViews_[std::clamp(filterType_, 0, kFilterCount - 1)];
    selectionView_->setFrame({ kRowInset, row->frame().origin.y + kSelectionInset, width - 2 * kRowInset,
        kRowHeight - 2 * kSelectionInset });
}

void AccountTableFilterView::setColors()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    popupView_->setBackgroundColor(theme->bg_color_set_.popup_bg_color_);
    navTitleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    closeButton_->setTintColor(theme->fg_color_set_.detail_text_font_color_);
    selectionView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    selectionView_->layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
}

void AccountTableFilterView::highlightSelectedFilterType(bool animated)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    for (int kind = 0; kind < kFilterCount; ++kind) {
        auto& label = *filterLabeLs_[kind];
        if (kind != filterType_) {
            label.setTextColor(theme->fg_color_set_.detail_text_font_color_);
            label.setFont(ui::Font::named("Avenir-Book", 16));
            continue;
        }
        label.setTextColor(theme->fg_color_set_.theme_font_color_);
        label.setFont(ui::Font::named("Avenir-Medium", 16));
        auto frame = selectionView_->frame();
        frame.origin.y = rowViews_[kind]->frame().origin.y + kSelectionInset;
        frame.size.height = label.frame().size.height - 2 * kSelectionInset;
        auto move = [this, frame] { selectionView_->setFrame(frame); };
        if (animated)
            ui::Animator::animateWithDurationUsingSpring(0.3, 0, 1, 1, ui::AnimationOptions::None, move);
        else
            move();
    }
}

void AccountTableFilterView::filterButtonTapped(ui::Control& sender)
{
    if (closing_)
        return;
    auto self = std::static_pointer_cast<AccountTableFilterView>(shared_from_this());
    filterType_ = sender.tag();
    highlightSelectedFilterType(true);
    if (auto delegate = filterDelegate_.lock())
        delegate->didFilterTypeSelected(filterType_);
    closing_ = true;
    base::Dispatch::after(kCloseDelaySeconds, [self] { self->closeInAnimation(); });
}

void AccountTableFilterView::closeButtonTapped()
{
    closeInAnimation();
}

void AccountTableFilterView::openInAnimation()
{
    bgView_->setBackgroundColor(ui::Color::clear());
    popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    popupView_->setAlpha(0);
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 1.0, 0.8, ui::AnimationOptions::CurveLinear, [this] {
        popupView_->setTransform(ui::AffineTransform::identity());
        popupView_->setAlpha(1);
        bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    });
}

void AccountTableFilterView::closeInAnimation()
{
    closing_ = true;
    auto self = std::static_pointer_cast<AccountTableFilterView>(shared_from_this());
    const auto closed = popupView_->transform().scaled(0.4, 0.4);
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [this, closed] {
            popupView_->setTransform(closed);
            popupView_->setAlpha(0);
            bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}

bool AccountTableFilterView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // Only the dimmed background closes the popup; a tap on the box does nothing.
    return touch.view() == bgView_.get();
}

#include "history/screens/HistoryFilterView.h"

#include <algorithm>

#include "history/screens/HistoryFilterViewDelegate.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {

// The panel: a title over five option rows, centred in the popup.
constexpr double kPanelWidth = 280;
constexpr double kTitleHeight = 54;
constexpr double kRowHeight = 56;
constexpr double kRowInset = 12;
constexpr double kSelectionInset = 10; // above and below the highlighted label

const std::array<const char*, HistoryFilterView::kFilterCount> kFilterTitles
    = { "Day", "Week", "Month", "Year", "All" };

} // namespace

std::shared_ptr<HistoryFilterView> HistoryFilterView::create(const ui::Rect& frame, int filterType)
{
    auto view = std::make_shared<HistoryFilterView>(frame);
    view->filterType_ = filterType;
    view->setup();
    return view;
}

HistoryFilterView::HistoryFilterView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void HistoryFilterView::setup()
{
    bgView_ = std::make_shared<ui::View>(bounds());
    bgView_->setAccessibilityIdentifier("historyFilter.background");
    addSubview(bgView_);
    popupView_ = std::make_shared<ui::View>();
    popupView_->layer().setCornerRadius(8);
    popupView_->setClipsToBounds(true);
    bgView_->addSubview(popupView_);
    naavTitleLabel_ = std::make_shared<ui::Label>();
    naavTitleLabel_->setText(base::L("Filter by"));
    naavTitleLabel_->setFont(ui::Font::named("Avenir-Heavy", 18));
    naavTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    popupView_->addSubview(naavTitleLabel_);
    selectionView_ = std::make_shared<ui::ImageView>();
    selectionView_->layer().setCornerRadius(5);
    popupView_->addSubview(selectionView_);
    for (int kind = 0; kind < kFilterCount; ++kind) {
        rowViews_[kind] = std::make_shared<ui::View>();
        filterLabeLs_[kind] = std::make_shared<ui::Label>();
        filterLabeLs_[kind]->setText(base::L(kFilterTitles[kind]));
        filterLabeLs_[kind]->setTextAlignment(ui::TextAlignment::Center);
        filterButtons_[kind] = std::make_shared<ui::Button>();
        filterButtons_[kind]->setTag(kind);
        filterButtons_[kind]->setAccessibilityIdentifier("historyFilter." + std::to_string(kind));
        filterButtons_[kind]->setAccessibilityLabel(base::L(kFilterTitles[kind]));
        filterButtons_[kind]->addAction(
            [this](ui::Control& sender) { filterButtonTapped(sender); }, ui::ControlEvents::TouchUpInside);
        rowViews_[kind]->addSubview(filterLabeLs_[kind]);
        rowViews_[kind]->addSubview(filterButtons_[kind]);
        popupView_->addSubview(rowViews_[kind]);
    }
    layoutSubviews();

    selectionView_->layer().setBorderWidth(1);
    setColors();
    highlightSelectedFilterType(false);

    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { closeInAnimation(); });
    tap->setNumberOfTapsRequired(1);
    bgView_->addGestureRecognizer(tap);
    tap->setDelegate(std::static_pointer_cast<HistoryFilterView>(shared_from_this()));
    openInAnimation();
}

void HistoryFilterView::layoutSubviews()
{
    if (!bgView_)
        return;
    bgView_->setFrame(bounds());
    const double width = std::min(kPanelWidth, bounds().size.width - 2 * kRowInset);
    const double height = kTitleHeight + kFilterCount * kRowHeight + kRowInset;
    // The panel is scaled by its transform while it opens and closes; its frame is set untransformed.
    const auto transform = popupView_->transform();
    popupView_->setTransform(ui::AffineTransform::identity());
    popupView_->setFrame({ (bounds().size.width - width) / 2, (bounds().size.height - height) / 2, width, height });
    popupView_->setTransform(transform);
    naavTitleLabel_->setFrame({ kRowInset, 0, width - 2 * kRowInset, kTitleHeight });
    for (int kind = 0; kind < kFilterCount; ++kind) {
        rowViews_[kind]->setFrame({ 0, kTitleHeight + kind * kRowHeight, width, kRowHeight });
        filterLabeLs_[kind]->setFrame({ kRowInset, 0, width - 2 * kRowInset, kRowHeight });
        filterButtons_[kind]->setFrame({ 0, 0, width, kRowHeight });
    }
    const auto& row = rowViews_[std::clamp(filterType_, 0, kFilterCount - 1)];
    selectionView_->setFrame({ kRowInset, row->frame().origin.y + kSelectionInset, width - 2 * kRowInset,
        filterLabeLs_[0]->frame().size.height - 2 * kSelectionInset });
}

void HistoryFilterView::setColors()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    popupView_->setBackgroundColor(theme->bg_color_set_.popup_bg_color_);
    naavTitleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    selectionView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    selectionView_->layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
}

void HistoryFilterView::highlightSelectedFilterType(bool animated)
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

void HistoryFilterView::filterButtonTapped(ui::Control& sender)
{
    auto self = shared_from_this();
    filterType_ = sender.tag();
    highlightSelectedFilterType(true);
    if (auto delegate = filterDelegate_.lock())
        delegate->didFilterTypeSelected(filterType_);
    closeInAnimation();
}

void HistoryFilterView::openInAnimation()
{
    auto& config = AppThemeConfig::instance();
    const auto dim = config.isDarkThemeSelected() ? ui::Color::withWhite(0.2, 0.7)
                                                  : config.getTheme()->fg_color_set_.text_font_color_.withAlpha(0.7);
    bgView_->setBackgroundColor(ui::Color::clear());
    popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    popupView_->setAlpha(0);
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 1.0, 0.8, ui::AnimationOptions::CurveLinear, [this, dim] {
        popupView_->setTransform(ui::AffineTransform::identity());
        popupView_->setAlpha(1);
        bgView_->setBackgroundColor(dim);
    });
}

void HistoryFilterView::closeInAnimation()
{
    auto self = std::static_pointer_cast<HistoryFilterView>(shared_from_this());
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

bool HistoryFilterView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // Only the dimmed background closes the popup; a tap on the panel does nothing.
    return touch.view() == bgView_.get();
}

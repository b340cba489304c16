#include "history/screens/FilterPopupView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChoiceList.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

#include "interface/AppThemeConfig.h"

namespace {
// The box: a title over the option rows, centred in the popup.
constexpr double kRowHeight = 56;
constexpr double kRowInset = 12;
constexpr double kSelectionInset = 10; // above and below the framed label

} // namespace

FilterPopupView::FilterPopupView(const ui::Rect& frame, Content content)
    : ui::View(frame)
    , content_(std::move(content))
{
}

void FilterPopupView::setup(int filterType)
{
    filterType_ = filterType;
    bgView_ = std::make_shared<ui::View>(bounds());
    bgView_->setAccessibilityIdentifier(content_.identifier + ".background");
    addSubview(bgView_);
    popupView_ = std::make_shared<ui::View>();
    popupView_->layer().setCornerRadius(8);
    bgView_->addSubview(popupView_);
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setText(content_.title);
    titleLabel_->setFont(ui::Font::named("Avenir-Heavy", 18));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    popupView_->addSubview(titleLabel_);
    decoratePanel();
    selectionView_ = std::make_shared<ui::ImageView>();
    selectionView_->layer().setCornerRadius(5);
    selectionView_->layer().setBorderWidth(1);
    popupView_->addSubview(selectionView_);
    choices_ = std::make_shared<ui::ChoiceList>();
    choices_->setAccessibilityLabel(content_.title);
    popupView_->addSubview(choices_);
    for (int kind = 0; kind < int(content_.filterTitles.size()); ++kind) {
        const auto title = base::L(content_.filterTitles[std::size_t(kind)]);
        auto row = std::make_shared<ui::View>();
        auto label = std::make_shared<ui::Label>();
        label->setText(title);
        label->setTextAlignment(ui::TextAlignment::Center);
        auto button = std::make_shared<ui::Button>();
        button->setTag(kind);
        button->setAccessibilityIdentifier(content_.identifier + "." + std::to_string(kind));
        button->setAccessibilityLabel(title);
        button->addAction(
            [this](ui::Control& sender) { filterButtonTapped(sender); }, ui::ControlEvents::TouchUpInside);
        row->addSubview(label);
        row->addSubview(button);
        choices_->addSubview(row);
        rowViews_.push_back(std::move(row));
        filterLabeLs_.push_back(std::move(label));
        filterButtons_.push_back(std::move(button));
    }
    choices_->setRows({ filterButtons_.begin(), filterButtons_.end() });
    layoutSubviews();
    setColors();
    highlightSelectedFilterType(false);

    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { closeInAnimation(); });
    tap->setNumberOfTapsRequired(1);
    bgView_->addGestureRecognizer(tap);
    tap->setDelegate(std::static_pointer_cast<FilterPopupView>(shared_from_this()));
    openInAnimation();
}

double FilterPopupView::panelWidth() const
{
    return std::min(content_.panelWidth, bounds().size.width - 2 * kRowInset);
}

void FilterPopupView::layoutSubviews()
{
    if (!bgView_)
        return;
    bgView_->setFrame(bounds());
    const double width = panelWidth();
    const int count = int(rowViews_.size());
    const double height = kTitleHeight + count * kRowHeight + kRowInset;
    // The box is scaled by its transform while it opens and closes; its frame is set untransformed.
    const auto transform = popupView_->transform();
    popupView_->setTransform(ui::AffineTransform::identity());
    popupView_->setFrame({ (bounds().size.width - width) / 2, (bounds().size.height - height) / 2, width, height });
    popupView_->setTransform(transform);
    titleLabel_->setFrame({ content_.titleInset, 0, width - 2 * content_.titleInset, kTitleHeight });
    choices_->setFrame({ 0, kTitleHeight, width, count * kRowHeight });
    for (int kind = 0; kind < count; ++kind) {
        rowViews_[std::size_t(kind)]->setFrame({ 0, kind * kRowHeight, width, kRowHeight });
        filterLabeLs_[std::size_t(kind)]->setFrame({ kRowInset, 0, width - 2 * kRowInset, kRowHeight });
        filterButtons_[std::size_t(kind)]->setFrame({ 0, 0, width, kRowHeight });
    }
    if (count == 0)
        return;
    const auto& row = rowViews_[std::size_t(std::clamp(filterType_, 0, count - 1))];
    selectionView_->setFrame({ kRowInset, kTitleHeight + row->frame().origin.y + kSelectionInset, width - 2 * kRowInset,
        kRowHeight - 2 * kSelectionInset });
}

void FilterPopupView::setColors()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    popupView_->setBackgroundColor(theme->bg_color_set_.popup_bg_color_);
    titleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    selectionView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    selectionView_->layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
}

void FilterPopupView::highlightSelectedFilterType(bool animated)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    if (filterType_ >= 0 && filterType_ < int(filterButtons_.size()))
        choices_->setChosenRow(std::size_t(filterType_));
    for (int kind = 0; kind < int(filterLabeLs_.size()); ++kind) {
        auto& label = *filterLabeLs_[std::size_t(kind)];
        if (kind != filterType_) {
            label.setTextColor(theme->fg_color_set_.detail_text_font_color_);
            label.setFont(ui::Font::named("Avenir-Book", 16));
            continue;
        }
        label.setTextColor(theme->fg_color_set_.theme_font_color_);
        label.setFont(ui::Font::named("Avenir-Medium", 16));
        auto frame = selectionView_->frame();
        frame.origin.y = kTitleHeight + rowViews_[std::size_t(kind)]->frame().origin.y + kSelectionInset;
        frame.size.height = label.frame().size.height - 2 * kSelectionInset;
        auto move = [this, frame] { selectionView_->setFrame(frame); };
        if (animated)
            ui::Animator::animateWithDurationUsingSpring(0.3, 0, 1, 1, ui::AnimationOptions::None, move);
        else
            move();
    }
}

ui::Color FilterPopupView::backgroundDimColor() const
{
    return ui::Color::black().withAlpha(0.5);
}

void FilterPopupView::openInAnimation()
{
    const auto dim = backgroundDimColor();
    bgView_->setBackgroundColor(ui::Color::clear());
    popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    popupView_->setAlpha(0);
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 1.0, 0.8, ui::AnimationOptions::CurveLinear, [this, dim] {
        popupView_->setTransform(ui::AffineTransform::identity());
        popupView_->setAlpha(1);
        bgView_->setBackgroundColor(dim);
    });
}

void FilterPopupView::closeInAnimation()
{
    closing_ = true;
    auto self = std::static_pointer_cast<FilterPopupView>(shared_from_this());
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

bool FilterPopupView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // Only the dimmed background closes the popup; a tap on the box does nothing.
    return touch.view() == bgView_.get();
}

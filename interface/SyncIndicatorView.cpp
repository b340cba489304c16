#include "interface/SyncIndicatorView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

SyncIndicatorView::SyncIndicatorView(const ui::Rect& frame)
    : ui::View({ { 0, -kHeight }, { frame.size.width, kHeight } })
{
    setTag(kBannerTag);
    setBackgroundColor(ui::Color::fromRGBA8(226, 226, 226));

    textLabel_ = std::make_shared<ui::Label>(ui::Rect { { 10, 0 }, { 240, 40 } });
    textLabel_->setTextColor(ui::Color::black());
    textLabel_->setTag(kTextTag);
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setFont(ui::Font::systemFontOfSize(15));
    textLabel_->setAdjustsFontSizeToFitWidth(true);
    addSubview(textLabel_);

    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Medium);
    spinner_->setFrame({ { 260, 0 }, { 40, 40 } });
    spinner_->setColor(ui::Color::black());
    spinner_->setTag(kSpinnerTag);
    // Still while the banner waits out of sight: show() starts it, and the slide back stops it.
    spinner_->setHidesWhenStopped(true);
    addSubview(spinner_);
}

void SyncIndicatorView::slideTo(double y, double delay, std::function<void()> then)
{
    std::weak_ptr<ui::View> weakSelf = sharedView();
    ui::Animator::animateWithDurationUsingSpring(
        kDropSeconds, delay, 0.8, 0.8, ui::AnimationOptions::CurveLinear,
        [weakSelf, y] {
            if (auto self = weakSelf.lock())
                self->setFrame({ { 0, y }, { self->bounds().size.width, kHeight } });
        },
        [then = std::move(then)](bool) { then(); });
}

void SyncIndicatorView::show(const std::string& text)
{
    textLabel_->setText(text);
    spinner_->startAnimating();
    if (auto* parent = superview())
        parent->bringSubviewToFront(this);

    std::weak_ptr<ui::View> weakSelf = sharedView();
    slideTo(0, 0, [weakSelf] {
        auto self = std::static_pointer_cast<SyncIndicatorView>(weakSelf.lock());
        if (!self)
            return;
        self->slideTo(-kHeight, kHoldSeconds, [weakSelf] {
            if (auto banner = std::static_pointer_cast<SyncIndicatorView>(weakSelf.lock()))
                banner->spinner_->stopAnimating();
        });
    });
}

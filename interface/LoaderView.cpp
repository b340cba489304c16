#include "interface/LoaderView.h"

#include "platform/base/Dispatch.h"
#include "platform/base/MainQueue.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include "interface/AppThemeConfig.h"

LoaderView::LoaderView(const ui::Rect& frame)
    : ui::View(frame)
{
    setupLoader();
}

void LoaderView::setupLoader()
{
    // The loader lies over a working screen without blocking it.
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::withWhite(1, 0));
    layer().setCornerRadius(5);
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOffset({ 0, 3 });
    layer().setShadowOpacity(0.1);
    layer().setShadowRadius(3);

    const auto size = bounds().size;
    loaderImgView_ = std::make_shared<ui::ImageView>(
        ui::Rect { { (size.width - kRingSize) / 2, (size.height - kRingSize) / 2 }, { kRingSize, kRingSize } });
    loaderImgView_->setBackgroundColor(ui::Color::clear());
    if (auto ring = ui::Image::named("dotted_loader_img"))
        loaderImgView_->setImage(ring->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    loaderImgView_->setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    addSubview(loaderImgView_);
    rotateLayerInfinite(*loaderImgView_);
    loaderImgView_->setHidden(true);
}

void LoaderView::rotateLayerInfinite(ui::View& view)
{
    view.layer().removeAllAnimations();
    ui::Animator::addRotation(view, "Spin", kTurnSeconds);
}

void LoaderView::setRingHidden(bool hidden)
{
    std::weak_ptr<ui::View> weakSelf = sharedView();
    base::Dispatch::main().async([weakSelf, hidden] {
        if (auto self = std::static_pointer_cast<LoaderView>(weakSelf.lock()))
            self->loaderImgView_->setHidden(hidden);
    });
}

void LoaderView::showLoader()
{
    setRingHidden(false);
}

void LoaderView::hideLoader()
{
    setRingHidden(true);
}

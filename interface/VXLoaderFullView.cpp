#include "interface/VXLoaderFullView.h"

#include <numbers>

#include "platform/base/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include "interface/AppThemeConfig.h"

namespace {

constexpr double kContainerCornerRadius = 10;

void registerInterfaceClasses()
{
    static const bool registered = [] {
        ui::InterfaceFile::registerClass(
            "ImageView", [](const ui::Rect& frame) { return std::make_shared<ui::ImageView>(frame); });
        return true;
    }();
    (void)registered;
}

} // namespace

VXLoaderFullView::VXLoaderFullView(const ui::Rect& frame)
    : ui::View(frame)
{
    registerOutlet("loaderContainer_", loaderContainer_);
    registerOutlet("loaderImageView_", loaderImageView_);
    setupView();
}

std::weak_ptr<VXLoaderFullView> VXLoaderFullView::weakSelf()
{
    return std::static_pointer_cast<VXLoaderFullView>(sharedView());
}

void VXLoaderFullView::setupView()
{
    registerInterfaceClasses();
    ui::InterfaceFile::Contents contents;
    if (auto status = ui::InterfaceFile::load("VXLoaderFullView", *this, contents); !status.isOk()) {
        base::log("VXLoaderFullView -> " + status.message());
        setHidden(true);
        return;
    }
    bgView_ = contents.lastTopLevelObject();
    if (bgView_)
        addSubview(bgView_);
    if (auto container = loaderContainer_.lock())
        container->layer().setCornerRadius(kContainerCornerRadius);
    if (auto ring = loaderImageView_.lock()) {
        if (auto image = ui::Image::named("dotted_loader_img"))
            ring->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    }
    resetColor();
    // No turn is running yet, so stopping only hides the view.
    setHidden(true);
    setAlpha(0);
}

void VXLoaderFullView::startLoader()
{
    showViewWithOpacityAnimation();
    startSpin();
}

void VXLoaderFullView::stopLoader()
{
    hideViewWithOpacityAnimation();
    stopSpin();
}

void VXLoaderFullView::startSpin()
{
    if (animating_)
        return;
    animating_ = true;
    spinWithOptions(ui::AnimationOptions::CurveEaseIn);
}

void VXLoaderFullView::stopSpin()
{
    animating_ = false;
}

void VXLoaderFullView::spinWithOptions(ui::AnimationOptions options)
{
    auto ring = loaderImageView_.lock();
    if (!ring)
        return;
    ++spinSteps_;
    std::weak_ptr<ui::ImageView> weakRing = ring;
    ui::Animator::animateWithDuration(
        kStepSeconds, 0, options,
        [weakRing] {
            if (auto ring = weakRing.lock())
                ring->setTransform(ring->transform().rotated(std::numbers::pi / 2));
        },
        [self = weakSelf(), options](bool finished) {
            auto loader = self.lock();
            if (!loader || !finished)
                return;
            if (loader->animating_)
                loader->spinWithOptions(ui::AnimationOptions::CurveLinear);
            else if (options != ui::AnimationOptions::CurveEaseOut)
                loader->spinWithOptions(ui::AnimationOptions::CurveEaseOut);
        });
}

void VXLoaderFullView::showViewWithOpacityAnimation()
{
    setHidden(false);
    setAlpha(0);
    std::weak_ptr<ui::View> weak = sharedView();
    ui::Animator::animateWithDuration(kFadeSeconds, [weak] {
        if (auto view = weak.lock())
            view->setAlpha(1);
    });
}

void VXLoaderFullView::hideViewWithOpacityAnimation()
{
    std::weak_ptr<ui::View> weak = sharedView();
    ui::Animator::animateWithDuration(
        kFadeSeconds,
        [weak] {
            if (auto view = weak.lock())
                view->setAlpha(0);
        },
        [weak](bool finished) {
            // A fade-out cut short by a new start must not hide the running loader.
            if (auto view = weak.lock(); view && finished)
                view->setHidden(true);
        });
}

void VXLoaderFullView::setLoaderColor(ui::Color loaderColor, ui::Color)
{
    if (auto ring = loaderImageView_.lock())
        ring->setTintColor(loaderColor);
}

void VXLoaderFullView::resetColor()
{
    setLoaderColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_, ui::Color::clear());
}

void VXLoaderFullView::layoutSubviews()
{
    if (!bgView_)
        return;
    bgView_->setFrame({ { 0, 0 }, bounds().size });
    if (auto container = loaderContainer_.lock())
        container->setCenter({ bounds().size.width / 2, bounds().size.height / 2 });
}

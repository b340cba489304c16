#include "settings/screens/FacebookAlertView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include "interface/AlertViewtConstants.h"
#include "interface/TextHeight.h"

namespace {

constexpr double kMaximumWidth = 414;
constexpr double kAlertMargin = 15;
constexpr double kCloseWidth = 50;
constexpr double kImageTop = 60;
constexpr double kButtonWidth = 260;
constexpr double kButtonHeight = 50;

} // namespace

FacebookAlertView::FacebookAlertView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
    setAccessibilityIdentifier("FacebookAlertView");
    createPopUpView();
}

double FacebookAlertView::findHeightForText(
    std::optional<std::string_view> text, double width, const ui::Font& font) const
{
    return TextHeight::findHeightForText(text, width, font);
}

void FacebookAlertView::createPopUpView()
{
    double width = std::min(bounds().size.width, kMaximumWidth) - 2 * kAlertMargin;
    popupView = std::make_shared<ui::View>(
        ui::Rect { (bounds().size.width - width) / 2, (bounds().size.height - kPanelHeight) / 2, width, kPanelHeight });
    popupView->setBackgroundColor(ui::Color::white());
    popupView->layer().setCornerRadius(5);
    popupView->setClipsToBounds(true);
    popupView->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin | ui::AutoresizingMask::FlexibleRightMargin
        | ui::AutoresizingMask::FlexibleTopMargin | ui::AutoresizingMask::FlexibleBottomMargin);
    addSubview(popupView);

    navView = std::make_shared<ui::Label>(ui::Rect { 0, 0, width, kTitleHeight });
    navView->setBackgroundColor(AlertViewtConstants::popupTryItBtnColor());
    navView->setText(base::L("Share on Facebook"));
    navView->setTextColor(ui::Color::white());
    navView->setFont(ui::Font::named("HelveticaNeue-Bold", 18));
    navView->setTextAlignment(ui::TextAlignment::Center);
    popupView->addSubview(navView);

    auto closeButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    closeButton->setFrame({ width - kCloseWidth, 0, kCloseWidth, kTitleHeight });
    closeButton->setTitle("X", ui::ControlState::Normal);
    closeButton->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    closeButton->setAccessibilityIdentifier("FacebookAlertView.close");
    closeButton->addAction([this](ui::Control&) { closeButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    popupView->addSubview(closeButton);

    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect { 0, kTitleHeight, width, kPanelHeight - kTitleHeight });
    popupView->addSubview(scrollView_);
    containerView_ = std::make_shared<ui::View>(ui::Rect { 0, 0, width, kPanelHeight - kTitleHeight });
    scrollView_->addSubview(containerView_);

    double y = kImageTop;
    if (auto image = ui::Image::named("fb_share_image")) {
        auto size = image->size();
        auto picture
            = std::make_shared<ui::ImageView>(ui::Rect { (width - size.width) / 2, y, size.width, size.height });
        picture->setImage(image);
        containerView_->addSubview(picture);
        y += size.height + 20;
    }

    auto font = ui::Font::named("HelveticaNeue", 15);
    auto text
        = base::L("Track your expenses quickly. Add a new income or expense in seconds. Powerful search features.");
    double textWidth = width - 40;
    double textHeight = findHeightForText(text, textWidth, font);
    auto detail = std::make_shared<ui::Label>(ui::Rect { 20, y, textWidth, textHeight });
    detail->setText(text);
    detail->setFont(font);
    detail->setNumberOfLines(0);
    detail->setTextAlignment(ui::TextAlignment::Center);
    // The popups' detail colour is white, which a white panel would swallow.
    detail->setTextColor(AlertViewtConstants::popupTextColor());
    containerView_->addSubview(detail);
    y += textHeight + 20;

    auto share = ui::Button::buttonWithType(ui::ButtonType::Custom);
    share->setFrame({ (width - kButtonWidth) / 2, y, kButtonWidth, kButtonHeight });
    share->setBackgroundColor(AlertViewtConstants::popupTryItBtnColor());
    share->setTitle(base::L("Share"), ui::ControlState::Normal);
    share->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    share->layer().setCornerRadius(kButtonHeight / 2);
    share->layer().setShadowColor(ui::Color::black());
    share->layer().setShadowOffset({ 0, 3 });
    share->layer().setShadowOpacity(0.5);
    share->setAccessibilityIdentifier("FacebookAlertView.share");
    share->addAction([this](ui::Control&) { shareBtnTapped(); }, ui::ControlEvents::TouchUpInside);
    containerView_->addSubview(share);
    y += kButtonHeight + 20;

    containerView_->setFrame({ 0, 0, width, std::max(y, kPanelHeight - kTitleHeight) });
    scrollView_->setContentSize(containerView_->frame().size);
}

void FacebookAlertView::openViewWithAnimation(bool animated)
{
    if (!animated)
        return;
    popupView->setTransform(ui::AffineTransform::makeScale(0.01, 0.01));
    std::weak_ptr<ui::View> weakPopup = popupView;
    ui::Animator::animateWithDurationUsingSpring(0.75, 0, 0.8, 0.8, ui::AnimationOptions::CurveEaseOut, [weakPopup] {
        if (auto popup = weakPopup.lock())
            popup->setTransform(ui::AffineTransform::identity());
    });
}

void FacebookAlertView::close()
{
    auto self = sharedView();
    ui::Animator::animateWithDuration(
        1, 0, ui::AnimationOptions::CurveLinear, [self] { self->setAlpha(0); },
        [self](bool) { self->removeFromSuperview(); });
}

void FacebookAlertView::closeButtonTapped()
{
    auto self = sharedView(); // the window may hold the last reference
    removeFromSuperview();
}

void FacebookAlertView::shareBtnTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->didShareBtnTapped();
}

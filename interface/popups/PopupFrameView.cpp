#include "interface/popups/PopupFrameView.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/PopupLayout.h"
#include "interface/TextContrast.h"
#include "interface/popups/BottomControl.h"

namespace {
constexpr double kSideFraction = 0.053;
constexpr double kTopFraction = 0.072;
// On a tablet the panel keeps a phone's reading width rather than spanning the screen.
constexpr double kMaximumPanelWidth = 540;
constexpr double kBottomBarHeight = 64;
constexpr double kControlWidth = 160;
constexpr double kControlHeight = bottomcontrol::kHeight;
constexpr double kPanelGap = 12; // between the panel and the bottom bar
constexpr double kPanelRadius = 10;
constexpr double kDimmingAlpha = 0.4;
constexpr double kKeyboardMoveSeconds = 0.2;

} // namespace

PopupFrameView::PopupFrameView(const ui::Rect& frame, BottomBarOnClose bottomBarOnClose)
    : ui::View(frame)
    , bottomBarOnClose_(bottomBarOnClose)
{
    setClipsToBounds(true);
    bgView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, frame.size });
    addSubview(bgView_);

    popupView_ = std::make_shared<ui::View>();
    popupView_->layer().setCornerRadius(kPanelRadius);
    popupView_->setClipsToBounds(true);
    addSubview(popupView_);

    navView_ = std::make_shared<ui::View>();
    popupView_->addSubview(navView_);
    navLabel_ = std::make_shared<ui::Label>();
    navLabel_->setFont(ui::Font::named("Avenir-Heavy", 20));
    navLabel_->setTextAlignment(ui::TextAlignment::Center);
    navView_->addSubview(navLabel_);
    closeButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    closeButton_->setTitle("\u00d7");
    closeButton_->titleLabel().setFont(ui::Font::named("Avenir-Book", 28));
    closeButton_->setAccessibilityIdentifier("PopupTitleClose");
    closeButton_->setAccessibilityLabel(base::L("Close")); // it shows a cross
    closeButton_->addAction([this](ui::Control&) { closeTapped(); }, ui::ControlEvents::TouchUpInside);
    navView_->addSubview(closeButton_);

    bottomCtrlView_ = std::make_shared<ui::View>();
    addSubview(bottomCtrlView_);
    doneView_ = bottomcontrol::make(base::L("Done"), "PopupDone");
    doneView_->addAction([this](ui::Control&) { doneTapped(); }, ui::ControlEvents::TouchUpInside);
    bottomCtrlView_->addSubview(doneView_);
    closeView_ = bottomcontrol::make(base::L("Close"), "PopupClose");
    closeView_->addAction([this](ui::Control&) { closeTapped(); }, ui::ControlEvents::TouchUpInside);
    bottomCtrlView_->addSubview(closeView_);
    declareKeyRoles();
    disableSaveBtn();
    watchKeyboard();
    registerOutlet("popupView_", popupView_);
    registerOutlet("navView_", navView_);
    registerOutlet("navLabel_", navLabel_);
    registerOutlet("closeButton_", closeButton_);
    registerOutlet("bottomCtrlView_", bottomCtrlView_);
    registerOutlet("doneView_", doneView_);
    registerOutlet("closeView_", closeView_);
}

bool PopupFrameView::loadInterface(std::string_view className)
{
    // The frame built in code stays when the file cannot be loaded, so the popup can still close.
    const auto builtBackground = bgView_;
    const auto builtPanel = popupView_;
    const auto builtBottomBar = bottomCtrlView_;
    const auto builtTitleBar = navView_;
    const auto builtTitle = navLabel_;
    const auto builtCloseButton = closeButton_;
    const auto builtDone = doneView_;
    const auto builtClose = closeView_;
    ui::InterfaceFile::Contents contents;
    auto status = ui::InterfaceFile::load(className, *this, contents);
    if (!status.isOk() || !contents.lastTopLevelObject()) {
        base::log(std::string(className) + " -> " + (status.isOk() ? "the file holds no view" : status.message()));
        popupView_ = builtPanel;
        bottomCtrlView_ = builtBottomBar;
        navView_ = builtTitleBar;
        navLabel_ = builtTitle;
        closeButton_ = builtCloseButton;
        doneView_ = builtDone;
        closeView_ = builtClose;
        return false;
    }
    for (const auto& built : { builtBackground, builtPanel, builtBottomBar })
        built->removeFromSuperview();
    bgView_ = contents.lastTopLevelObject();
    bgView_->setFrame({ { 0, 0 }, bounds().size });
    addSubview(bgView_);
    // The file's texts are English; the user's language is set here.
    doneView_->setTitle(base::L("Done"));
    closeView_->setTitle(base::L("Close"));
    closeButton_->setAccessibilityLabel(base::L("Close")); // it shows a cross
    for (auto* control : { doneView_.get(), closeView_.get() })
        applyTileShadow(*control);
    declareKeyRoles();
    disableSaveBtn();
    return true;
}

void PopupFrameView::declareKeyRoles()
{
    // Enter presses the control the bottom bar shows (the other one is hidden), Escape the title
    // bar's close.
    doneView_->setKeyRole(ui::KeyRole::Default);
    closeView_->setKeyRole(ui::KeyRole::Default);
    closeButton_->setKeyRole(ui::KeyRole::Cancel);
}

void PopupFrameView::watchKeyboard()
{
    auto& center = base::NotificationCenter::defaultCenter();
    // Observations end with the popup, so `this` is alive whenever they are told.
    keyboardShown_ = center.addObserver(std::string(ui::kKeyboardWillShowNotification), [this](const auto& note) {
        auto* const* input = std::any_cast<ui::View*>(&note.object);
        if (input && *input && (*input)->isDescendantOfView(this)) {
            keyboardInput_ = *input;
            keyboardHeight_ = ui::Keyboard::frameEnd(note).size.height;
            keyboardWillShow(note);
        } else if (keyboardInput_) {
            // The keyboard went on to an input elsewhere.
            keyboardInput_ = nullptr;
            keyboardHeight_ = 0;
            keyboardWillHide(note);
        }
    });
    keyboardHidden_ = center.addObserver(std::string(ui::kKeyboardWillHideNotification), [this](const auto& note) {
        // The input that ended may be gone: it is compared, never used.
        auto* const* input = std::any_cast<ui::View*>(&note.object);
        if (!keyboardInput_ || !input || *input != keyboardInput_)
            return;
        keyboardInput_ = nullptr;
        keyboardHeight_ = 0;
        keyboardWillHide(note);
    });
}

void PopupFrameView::keyboardWillShow(const base::Notification&)
{
    moveWithKeyboard();
}

void PopupFrameView::keyboardWillHide(const base::Notification&)
{
    moveWithKeyboard();
}

void PopupFrameView::moveWithKeyboard()
{
    ui::Animator::animateWithDuration(kKeyboardMoveSeconds, [this] {
        setNeedsLayout();
        layoutIfNeeded();
    });
}

void PopupFrameView::closeTapped()
{
    if (!canAnswer() || !holdsTypedText()) {
        cancelTapped();
        return;
    }
    std::weak_ptr<ui::View> weak = sharedView();
    ConfirmAlert::show({ .title = base::L("Discard what you typed?"),
        .goAhead = base::L("Discard"),
        .confirmed =
            [weak] {
                if (auto popup = std::static_pointer_cast<PopupFrameView>(weak.lock()))
                    popup->cancelTapped();
            },
        .tone = ConfirmAlert::Tone::Destructive,
        .backOut = base::L("Keep Editing") });
}

void PopupFrameView::applyTileShadow(ui::View& view)
{
    view.layer().setShadowColor(ui::Color::black());
    view.layer().setShadowOpacity(0.1);
    view.layer().setShadowOffset({ 0, 2.5 });
    view.layer().setShadowRadius(5);
}

void PopupFrameView::enableSaveBtn()
{
    showBottomControl(*doneView_, *closeView_);
}

void PopupFrameView::disableSaveBtn()
{
    showBottomControl(*closeView_, *doneView_);
}

void PopupFrameView::showBottomControl(ui::View& shown, ui::View& replaced)
{
    // The two share one place: the focus on the one that hides moves to the one that shows, as
    // it would stay on one button whose title changed.
    auto change = [&] {
        shown.setHidden(false);
        replaced.setHidden(true);
    };
    if (auto* window = this->window())
        (void)window->keyboardFocus().handOver(replaced, shown, change);
    else
        change();
}

bool PopupFrameView::isSaveEnabled() const
{
    return !doneView_->isHidden();
}

void PopupFrameView::showSaving(bool saving)
{
    doneView_->setTitle(saving ? base::L("Saving…") : base::L("Done"));
    doneView_->setEnabled(!saving);
    closeView_->setEnabled(!saving);
    closeButton_->setEnabled(!saving);
    popupView_->setUserInteractionEnabled(!saving);
}

void PopupFrameView::setFrameColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    bgView_->setBackgroundColor(ui::Color::black().withAlpha(kDimmingAlpha));
    popupView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    // The close button lies on the title bar, or on the panel where a popup clears the bar.
    closeButton_->setTitleColor(
        readableTextColor({ theme->bg_color_set_.text_bg_color_, theme->bg_color_set_.non_text_bg_color_ },
            theme->fg_color_set_.theme_font_color_));
    bottomCtrlView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    for (auto* control : { doneView_.get(), closeView_.get() }) {
        control->setBackgroundColor(bottomcontrol::color());
        control->setTitleColor(readableTextColor(bottomcontrol::color(), theme->fg_color_set_.theme_font_color_));
    }
}

ui::Rect PopupFrameView::panelFrame() const
{
    const double barTop = bounds().size.height - kBottomBarHeight - safeAreaInsets().bottom - bottomBarLift();
    if (bottomBarLift() <= 0)
        return panelFrameAbove(barTop - kPanelGap);
    // While the keyboard is up, a panel its content does not fit goes on down to the bottom bar and
    // rises as far as the safe area's top: it loses as little of its content as it can, and nothing
    // of the screen behind shows between it and the bars.
    auto frame = panelFrameAbove(barTop);
    const double wanted = contentTop() + contentHeight(frame.size.width);
    if (frame.size.height < wanted) {
        frame.origin.y = std::min(frame.origin.y, std::max(safeAreaInsets().top, barTop - wanted));
        frame.size.height = std::max(barTop - frame.origin.y, contentTop());
    }
    return frame;
}

ui::Rect PopupFrameView::panelFrameAbove(double bottomLimit) const
{
    auto size = bounds().size;
    double x = size.width * kSideFraction;
    double width = std::min(size.width - 2 * x, kMaximumPanelWidth);
    x = (size.width - width) / 2;
    double y = std::max(size.height * kTopFraction, safeAreaInsets().top);
    double height = std::min(contentTop() + contentHeight(width), bottomLimit - y);
    return { { x, y }, { width, std::max(height, contentTop()) } };
}

double PopupFrameView::contentTop() const
{
    return PopupLayout::kTitleBarHeight;
}

void PopupFrameView::layoutSubviews()
{
    auto size = bounds().size;
    bgView_->setFrame(bounds());

    // The panel is placed by bounds and centre, so that a running scale animation keeps its transform.
    auto panel = panelFrame();
    popupView_->setBounds({ { 0, 0 }, panel.size });
    popupView_->setCenter({ panel.origin.x + panel.size.width / 2, panel.origin.y + panel.size.height / 2 });
    // The close button is a square at the right end of the title bar.
    const double bar = PopupLayout::kTitleBarHeight;
    navView_->setFrame({ { 0, 0 }, { panel.size.width, bar } });
    navLabel_->setFrame({ { bar, 0 }, { panel.size.width - 2 * bar, bar } });
    closeButton_->setFrame({ { panel.size.width - bar, 0 }, { bar, bar } });
    layoutContent({ { 0, bar }, { panel.size.width, panel.size.height - bar } });

    double barHeight = kBottomBarHeight + safeAreaInsets().bottom;
    bottomCtrlView_->setFrame({ { 0, size.height - barHeight - bottomBarLift() }, { size.width, barHeight } });
    ui::Rect control { { (size.width - kControlWidth) / 2, (kBottomBarHeight - kControlHeight) / 2 },
        { kControlWidth, kControlHeight } };
    doneView_->setFrame(control);
    closeView_->setFrame(control);
}

void PopupFrameView::openInAnimation()
{
    popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
    popupView_->setAlpha(0);
    bottomCtrlView_->setAlpha(0);
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, kSpringDamping, kSpringVelocity, ui::AnimationOptions::CurveLinear, [this] {
            bottomCtrlView_->setAlpha(1);
            popupView_->setTransform(ui::AffineTransform::identity());
            popupView_->setAlpha(1);
        });
}

void PopupFrameView::answerAndClose(const std::function<void()>& tell)
{
    markAnswered();
    auto self = shared_from_this();
    if (tell)
        tell();
    closeInAnimation();
}

void PopupFrameView::closeInAnimation(double delay)
{
    if (closing_)
        return;
    closing_ = true;
    resignFirstResponder();
    auto self = std::static_pointer_cast<PopupFrameView>(shared_from_this());
    bool fades = bottomBarOnClose_ == BottomBarOnClose::Fades;
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, delay, kSpringDamping, kSpringVelocity, ui::AnimationOptions::CurveLinear,
        [this, fades] {
            if (fades) {
                bottomCtrlView_->setAlpha(0);
                bottomCtrlView_->setBackgroundColor(ui::Color::clear());
            }
            popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
            popupView_->setAlpha(0);
        },
        [self](bool) {
            self->removeFromSuperview();
            if (auto then = std::exchange(self->whenGone_, nullptr))
                then();
        });
}

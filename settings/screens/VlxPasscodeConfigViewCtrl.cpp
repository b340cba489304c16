#include "settings/screens/VlxPasscodeConfigViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/DeviceInfo.h"
#include "interface/VlxButton.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/SettingsScreenStyle.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"

namespace {

constexpr double kButtonSize = 100;

std::shared_ptr<ui::Label> makeLabel(double top, double width, int tag)
{
    auto label = std::make_shared<ui::Label>(ui::Rect { { 0, top }, { width, 30 } });
    label->setTag(tag);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::named("Avenir-Book", 16));
    label->setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.detail_text_font_color_);
    return label;
}

} // namespace

VlxPasscodeConfigViewCtrl::VlxPasscodeConfigViewCtrl()
{
    setTitle(base::L("Passcode Lock"));
}

void VlxPasscodeConfigViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    updatePasswordStatus();
    double width = AppCentral::instance().appScreenWidth();
    scrollView_ = std::make_shared<ui::ScrollView>(view()->bounds());
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setAlwaysBounceVertical(true);
    view()->addSubview(scrollView_);

    std::weak_ptr<VlxPasscodeConfigViewCtrl> weak
        = std::static_pointer_cast<VlxPasscodeConfigViewCtrl>(sharedController());
    double left = (width - kButtonSize) / 2;
    lockButton_ = std::make_shared<VlxButton>(ui::Rect { { left, 60 }, { kButtonSize, kButtonSize } });
    lockButton_->setTag(kLockButtonTag);
    lockButton_->setAccessibilityIdentifier("PasscodeLockButton");
    lockButton_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->turnPasscodeOnOff();
        },
        ui::ControlEvents::TouchUpInside);
    scrollView_->addSubview(lockButton_);
    lockLabel_ = makeLabel(160, width, kLockLabelTag);
    scrollView_->addSubview(lockLabel_);

    changeButton_ = std::make_shared<VlxButton>(ui::Rect { { left, 190 }, { kButtonSize, kButtonSize } });
    changeButton_->setTag(kChangeButtonTag);
    changeButton_->setAccessibilityIdentifier("ChangePasscodeButton");
    changeButton_->setImage(ui::Image::named("changePasscode.png"));
    changeButton_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->changePasscode();
        },
        ui::ControlEvents::TouchUpInside);
    scrollView_->addSubview(changeButton_);
    changeLabel_ = makeLabel(290, width, kChangeLabelTag);
    changeLabel_->setText(base::L("Change Passcode"));
    changeButton_->setAccessibilityLabel(changeLabel_->text());
    scrollView_->addSubview(changeLabel_);

    SettingsScreenStyle::addBackButton(*this, 5, [weak] {
        if (auto self = weak.lock())
            self->backButtonTapped();
    });
    // Out of view, viewWillAppear shows the state anyway.
    stateRefresher_ = ScreenRefresher(sharedController(),
        [weak] {
            if (auto self = weak.lock())
                self->updateView();
        },
        { PasscodeStore::kStateChangedNotificationName });
}

void VlxPasscodeConfigViewCtrl::viewWillAppear(bool)
{
    updateView();
}

void VlxPasscodeConfigViewCtrl::updatePasswordStatus()
{
    hasPasscode_ = PasscodeStore::hasPasscode();
    passcodeEnabled_ = PasscodeStore::isEnabled();
}

void VlxPasscodeConfigViewCtrl::updateView()
{
    updatePasswordStatus();
    lockButton_->setImage(ui::Image::named(passcodeEnabled_ ? "passcodeOff.png" : "passCodeOn.png"));
    lockLabel_->setText(base::L(passcodeEnabled_ ? "Turn Passcode Off" : "Turn Passcode On"));
    // The buttons show a picture; each says what the text under it says.
    lockButton_->setAccessibilityLabel(lockLabel_->text());
    changeButton_->setHidden(!passcodeEnabled_);
    changeLabel_->setHidden(!passcodeEnabled_);
}

void VlxPasscodeConfigViewCtrl::turnPasscodeOnOff()
{
    updatePasswordStatus();
    presentFlow(
        hasPasscode_ ? VlxPasscodeViewCtrl::kPasscodeViewTypeValidate : VlxPasscodeViewCtrl::kPasscodeViewTypeNew,
        true);
}

void VlxPasscodeConfigViewCtrl::changePasscode()
{
    presentFlow(VlxPasscodeViewCtrl::kPasscodeViewTypeChange, DeviceInfo::getDeviceType() == "iPad");
}

void VlxPasscodeConfigViewCtrl::presentFlow(const char* type, bool animated)
{
    auto step = std::make_shared<VlxPasscodeViewCtrl>();
    step->setPassViewType_(type);
    auto navigation = ui::NavigationController::withRootViewController(step);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::PageSheet);
    presentViewController(navigation, animated);
}

void VlxPasscodeConfigViewCtrl::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}

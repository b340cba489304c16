#include "entry/IncExpTransactionViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"

namespace {

// The title bar of the screen: below the status bar, as high as a navigation bar.
constexpr double kBarHeight = 44;
constexpr double kButtonWidth = 80;

} // namespace

IncExpTransactionViewController::IncExpTransactionViewController()
{
    setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
}

void IncExpTransactionViewController::viewDidLoad()
{
    spendingType_ = AppSettingManager::lastUsedSpendingType() == "Income" ? "Income" : "Expense";
    setTitle(spendingType_ == "Income" ? "New Income" : "New Expense");

    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    double top = ui::Screen::main().safeAreaInsets().top;
    double width = view()->bounds().size.width;

    // The bar's colour reaches up behind the status bar's place, as a navigation bar's does.
    auto barBackground = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, top + kBarHeight } });
    barBackground->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    barBackground->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    view()->addSubview(barBackground);

    titleLabel_ = std::make_shared<ui::Label>(ui::Rect { { 0, top }, { width, kBarHeight } });
    titleLabel_->setText(title());
    titleLabel_->setFont(ui::Font::named("Avenir-Medium", 20));
    titleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    view()->addSubview(titleLabel_);

    cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
    cancelButton_->setFrame(ui::Rect { { 0, top }, { kButtonWidth, kBarHeight } });
    cancelButton_->setTitle(base::L("Cancel"));
    cancelButton_->setTitleColor(theme->fg_color_set_.theme_font_color_);
    cancelButton_->setAccessibilityIdentifier("IncExpTransactionCancel");
    cancelButton_->addAction([this](ui::Control&) { cancelTapped(); }, ui::ControlEvents::TouchUpInside);
    view()->addSubview(cancelButton_);
}

void IncExpTransactionViewController::cancelTapped()
{
    dismissViewController(true);
}

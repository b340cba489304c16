#include "entry/IncExpTransactionViewController.h"

#include "entry/AmountView.h"
#include "interface/AppFrame.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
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
constexpr double kRowGap = 20;
constexpr double kRowHeight = 60;
constexpr double kRowInset = 15;
constexpr double kIconSize = 24;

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

    // The Amount row: its icon and caption on the left, the amount on the right.
    double rowTop = top + kBarHeight + kRowGap;
    amountRow_
        = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 0, rowTop }, { width, kRowHeight } });
    amountRow_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    amountRow_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    amountRow_->setAccessibilityIdentifier("IncExpTransactionAmountRow");
    amountRow_->addAction([this](ui::Control&) { showAmountView(); }, ui::ControlEvents::TouchUpInside);
    view()->addSubview(amountRow_);
    auto icon = std::make_shared<ui::ImageView>(
        ui::Rect { { kRowInset, (kRowHeight - kIconSize) / 2 }, { kIconSize, kIconSize } });
    if (auto image = ui::Image::named("ie_amount"))
        icon->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    icon->setTintColor(theme->fg_color_set_.theme_font_color_);
    icon->setUserInteractionEnabled(false);
    amountRow_->addSubview(icon);
    double captionX = 2 * kRowInset + kIconSize;
    auto caption = std::make_shared<ui::Label>(ui::Rect { { captionX, 0 }, { width / 2 - captionX, kRowHeight } });
    caption->setText(base::L("Amount"));
    caption->setFont(ui::Font::named("Avenir-Book", 17));
    caption->setTextColor(theme->fg_color_set_.text_font_color_);
    caption->setUserInteractionEnabled(false);
    amountRow_->addSubview(caption);
    amountValueLabel_
        = std::make_shared<ui::Label>(ui::Rect { { width / 2, 0 }, { width / 2 - kRowInset, kRowHeight } });
    amountValueLabel_->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin);
    amountValueLabel_->setFont(ui::Font::named("Avenir-Medium", 20));
    amountValueLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    amountValueLabel_->setTextAlignment(ui::TextAlignment::Right);
    amountValueLabel_->setAccessibilityIdentifier("IncExpTransactionAmount");
    amountValueLabel_->setUserInteractionEnabled(false);
    amountRow_->addSubview(amountValueLabel_);
    showAmount();
}

base::NumberFormatter IncExpTransactionViewController::formatter() const
{
    if (auto root = rootViewCtrl_.lock()) {
        if (auto shared = root->amountFormatter())
            return *shared;
    }
    return base::NumberFormatter(base::NumberStyle::Currency);
}

std::string IncExpTransactionViewController::amountText() const
{
    return amountValueLabel_ ? amountValueLabel_->text() : std::string();
}

void IncExpTransactionViewController::showAmount()
{
    amountValueLabel_->setText(formatter().stringFromNumber(amount_value_));
}

std::shared_ptr<AmountView> IncExpTransactionViewController::showAmountView()
{
    auto* window = view()->window();
    if (!window)
        return nullptr;
    auto popup = AmountView::create(window->bounds(), amount_value_, formatter());
    popup->setAmountDelegate_(std::static_pointer_cast<IncExpTransactionViewController>(shared_from_this()));
    window->addSubview(popup);
    base::log("Amount popup opened");
    return popup;
}

void IncExpTransactionViewController::didAmountEntered(const base::Decimal& amount)
{
    amount_value_ = amount;
    showAmount();
    base::log("Amount row shows: " + amountText());
}

void IncExpTransactionViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    base::log("Add screen shown: " + title());
}

void IncExpTransactionViewController::cancelTapped()
{
    dismissViewController(true);
}

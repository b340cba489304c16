#include "entry/EditHeaderView.h"

#include "entry/EntryPickers.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kInset = 15;
constexpr double kIconSize = 24;
constexpr double kAnchorX = 20;
constexpr double kAnchorDrop = 50;

} // namespace

EditHeaderView::EditHeaderView(const ui::Rect& frame)
    : ui::View(frame)
{
    accountView_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    accountView_->setAccessibilityIdentifier("EditHeaderView.account");
    accountView_->layer().setCornerRadius(10);
    accountView_->layer().setShadowColor(ui::Color::black());
    accountView_->layer().setShadowOpacity(0.1);
    accountView_->layer().setShadowOffset({ 0, 2.5 });
    accountView_->layer().setShadowRadius(5);
    accountView_->addAction([this](ui::Control&) { selectAccountTapped(); }, ui::ControlEvents::TouchUpInside);
    addSubview(accountView_);
    accountImageView_ = std::make_shared<ui::ImageView>();
    if (auto image = ui::Image::named("ie_account"))
        accountImageView_->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    accountImageView_->setUserInteractionEnabled(false);
    accountView_->addSubview(accountImageView_);
    accountTextLabel_ = std::make_shared<ui::Label>();
    accountTextLabel_->setText(base::L("Account"));
    accountDetailTextLabel_ = std::make_shared<ui::Label>();
    accountDetailTextLabel_->setTextAlignment(ui::TextAlignment::Right);
    accountDetailTextLabel_->setAccessibilityIdentifier("EditHeaderView.accountName");
    for (auto* label : { accountTextLabel_.get(), accountDetailTextLabel_.get() }) {
        label->setFont(ui::Font::named("Avenir-Medium", 16));
        label->setUserInteractionEnabled(false);
    }
    accountView_->addSubview(accountTextLabel_);
    accountView_->addSubview(accountDetailTextLabel_);
}

void EditHeaderView::setup(const std::shared_ptr<AccountRecord>& account)
{
    selectedAccount_value_ = account;
    setDefaults();
    setColors();
}

void EditHeaderView::setDefaults()
{
    accountDetailTextLabel_->setText(selectedAccount_value_ ? selectedAccount_value_->text("name") : std::string());
}

void EditHeaderView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    accountImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    accountView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    accountTextLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    accountDetailTextLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
}

void EditHeaderView::layoutSubviews()
{
    auto size = bounds().size;
    accountView_->setFrame({ { 0, 0 }, { size.width, kHeight } });
    accountImageView_->setFrame({ { kInset, (kHeight - kIconSize) / 2 }, { kIconSize, kIconSize } });
    double textX = 2 * kInset + kIconSize;
    accountTextLabel_->setFrame({ { textX, 0 }, { size.width / 2 - textX, kHeight } });
    accountDetailTextLabel_->setFrame({ { size.width / 2, 0 }, { size.width / 2 - kInset, kHeight } });
}

void EditHeaderView::selectAccountTapped()
{
    showAccountView(*accountView_);
}

void EditHeaderView::showAccountView(ui::View& sender)
{
    auto* window = this->window();
    if (!window)
        return;
    auto rect = sender.convertRect(sender.bounds(), superview());
    ui::Rect anchor { { kAnchorX, rect.origin.y + kAnchorDrop }, rect.size };
    std::weak_ptr<EditHeaderView> weak = std::static_pointer_cast<EditHeaderView>(shared_from_this());
    EntryPickers::get().openAccountPopup(
        *window, anchor, selectedAccount_value_, [weak](const std::shared_ptr<AccountRecord>& account) {
            if (auto header = weak.lock())
                header->didSelectAccount(account);
        });
}

void EditHeaderView::didSelectAccount(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    selectedAccount_value_ = account;
    accountDetailTextLabel_->setText(account->text("name"));
    if (auto delegate = headerDelegate_.lock())
        delegate->didAccountSelected(account);
}

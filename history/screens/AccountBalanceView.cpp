#include "history/screens/AccountBalanceView.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "interface/TextContrast.h"
#include "store/AccountManager.h"

namespace {

constexpr double kCornerRadius = 10;
constexpr double kBandHeight = 34;
constexpr double kCardSideInset = 15; // the card inside its page
constexpr double kTopInset = 8;
constexpr const char* kNegativeBalanceHex = "6e6e6e";

} // namespace

AccountBalanceView::AccountBalanceView(const ui::Rect& frame)
    : ui::View(frame)
{
}

AccountBalanceView::~AccountBalanceView() = default;

void AccountBalanceView::setup()
{
    accountBalView_ = std::make_shared<ui::View>(bounds());
    addSubview(accountBalView_);
    accountBalContainerView_ = std::make_shared<ui::View>();
    accountBalView_->addSubview(accountBalContainerView_);
    navView_ = std::make_shared<ui::View>();
    accountBalContainerView_->addSubview(navView_);
    navTitleLabel_ = std::make_shared<ui::Label>();
    navTitleLabel_->setText(base::L("Balance"));
    navTitleLabel_->setFont(ui::Font::named("Avenir-Medium", 15));
    navView_->addSubview(navTitleLabel_);
    accountBalanceLabel_ = std::make_shared<ui::CountingLabel>();
    accountBalanceLabel_->setTextAlignment(ui::TextAlignment::Center);
    accountBalanceLabel_->setAdjustsFontSizeToFitWidth(true);
    accountBalanceLabel_->setFont(ui::Font::named("HelveticaNeue-Light", 50));
    accountBalContainerView_->addSubview(accountBalanceLabel_);
    amountFormatter_ = std::make_shared<AmountFormatter>();

    const auto theme = AppThemeConfig::instance().getTheme();
    const auto caption = theme->theme_name_ == "Tallibo Dark" ? ui::Color::black() : ui::Color::white();
    const auto band = theme->fg_color_set_.theme_font_color_.withAlpha(0.65);
    navTitleLabel_->setTextColor(readableTextColor(composited(band, theme->bg_color_set_.text_bg_color_), caption));
    navView_->setBackgroundColor(band);
    navView_->layer().setCornerRadius(kCornerRadius);
    navView_->layer().setMaskedCorners(ui::CornerMask::MinXMinY | ui::CornerMask::MaxXMinY);
    accountBalContainerView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    accountBalContainerView_->layer().setCornerRadius(kCornerRadius);
    accountBalContainerView_->layer().setShadowColor(ui::Color::black());
    accountBalContainerView_->layer().setShadowOffset({ 0, 3 });
    accountBalContainerView_->layer().setShadowOpacity(0.1);
    accountBalContainerView_->layer().setShadowRadius(3);
    layoutSubviews();
}

void AccountBalanceView::layoutSubviews()
{
    if (!accountBalView_)
        return;
    accountBalView_->setFrame(bounds());
    const double width = bounds().size.width - 2 * kCardSideInset;
    const double height = bounds().size.height - 2 * kTopInset;
    accountBalContainerView_->setFrame({ kCardSideInset, kTopInset, width, height });
    navView_->setFrame({ 0, 0, width, kBandHeight });
    navTitleLabel_->setFrame({ 12, 0, width - 24, kBandHeight });
    accountBalanceLabel_->setFrame({ 12, kBandHeight, width - 24, height - kBandHeight });
}

void AccountBalanceView::setAccountBalance(const std::shared_ptr<AccountRecord>& account, bool animate)
{
    if (!account)
        return;
    const auto balance = AccountManager::balanceOf(*account);
    const auto text = AmountFormatter::amountText(amountFormatter_->getNumberFormatter(account).get(), balance);
    base::trace("Balance card shows: " + account->text("name") + " " + text);
    const auto theme = AppThemeConfig::instance().getTheme();
    accountBalanceLabel_->setTextColor(readableTextColor(theme->bg_color_set_.text_bg_color_,
        balance.isNegative() ? hexColor(kNegativeBalanceHex) : theme->fg_color_set_.text_font_color_.withAlpha(0.9)));
    if (animate && AppSettingManager::animationStatus()) {
        std::weak_ptr<ui::CountingLabel> weak = accountBalanceLabel_;
        accountBalanceLabel_->setFormat("%0.2f");
        accountBalanceLabel_->setCompletionBlock([weak, text] {
            if (auto label = weak.lock())
                label->setText(text);
        });
        accountBalanceLabel_->countFromCurrentValueTo(balance.toDouble(), kCountSeconds);
        return;
    }
    accountBalanceLabel_->setCompletionBlock({});
    accountBalanceLabel_->setText(text);
}

#include "entry/screens/forms/HeaderView.h"

#include "platform/base/Localization.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"

#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/popups/EntryPickers.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "interface/TextContrast.h"

namespace {

constexpr double kHeaderRowHeight = 50;
constexpr double kInset = AccountRowButton::kInset;
constexpr double kIconSize = AccountRowButton::kIconSize;
constexpr double kCornerRadius = 10;

ui::Color hex(const char* text)
{
    return colorWithHexString(text).value_or(ui::Color::black());
}

} // namespace

HeaderView::HeaderView(const ui::Rect& frame)
    : ui::View(frame)
{
    headerContainerView_ = std::make_shared<ui::View>();
    headerContainerView_->layer().setShadowColor(ui::Color::black());
    headerContainerView_->layer().setShadowOpacity(0.1);
    headerContainerView_->layer().setShadowOffset({ 0, 2.5 });
    headerContainerView_->layer().setShadowRadius(5);
    addSubview(headerContainerView_);

    accountView_ = std::make_shared<AccountRowButton>("HeaderView");
    accountView_->layer().setCornerRadius(kCornerRadius);
    accountView_->layer().setMaskedCorners(ui::CornerMask::MinXMinY | ui::CornerMask::MaxXMinY);
    accountView_->addAction([this](ui::Control&) { selectAccountTapped(); }, ui::ControlEvents::TouchUpInside);
    headerContainerView_->addSubview(accountView_);

    spendingTypeView_ = std::make_shared<ui::View>();
    spendingTypeView_->layer().setCornerRadius(kCornerRadius);
    spendingTypeView_->layer().setMaskedCorners(ui::CornerMask::MinXMaxY | ui::CornerMask::MaxXMaxY);
    headerContainerView_->addSubview(spendingTypeView_);
    spendingTypeImageView_ = AccountRowButton::makeIcon("actransfer");
    spendingTypeView_->addSubview(spendingTypeImageView_);
    spendingTypeLabel_ = AccountRowButton::makeLabel();
    spendingTypeLabel_->setAccessibilityIdentifier("HeaderView.spendingType");
    spendingTypeView_->addSubview(spendingTypeLabel_);
    spendingTypeSwitch_ = std::make_shared<ui::Switch>();
    spendingTypeSwitch_->setAccessibilityIdentifier("HeaderView.switch");
    spendingTypeSwitch_->addAction(
        [this](ui::Control&) { spendingTypeValueChanged(); }, ui::ControlEvents::ValueChanged);
    spendingTypeView_->addSubview(spendingTypeSwitch_);
}

double HeaderView::preferredHeight()
{
    return 2 * kHeaderRowHeight;
}

void HeaderView::setup(const std::shared_ptr<AccountRecord>& account)
{
    selectedAccount_value_ = account;
    setDefaults();
    setColors();
}

void HeaderView::setDefaults()
{
    spendingTypeSwitch_->layer().setCornerRadius(spendingTypeSwitch_->bounds().size.height / 2);
    showSpendingType(AppSettingManager::lastUsedSpendingType() != "Expense");
    accountView_->setAccountName(selectedAccount_value_ ? selectedAccount_value_->text("name") : std::string());
}

void HeaderView::setColors()
{
    accountView_->setColors();
    auto theme = AppThemeConfig::instance().getTheme();
    spendingTypeImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    spendingTypeView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    showSpendingType(spendingTypeSwitch_->isOn());
}

void HeaderView::showSpendingType(bool isIncome)
{
    spendingTypeSwitch_->setOn(isIncome);
    spendingTypeLabel_->setText(base::L(isIncome ? "Income" : "Expense"));
    spendingTypeSwitch_->setAccessibilityLabel(spendingTypeLabel_->text());
    // The type's own red or green, as dark (or light) as it must be to read on the row.
    const auto row = AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_;
    spendingTypeLabel_->setTextColor(readableTextColor(row, hex(isIncome ? kIncomeColor : kExpenseColor)));
    spendingTypeSwitch_->setOnTintColor(hex(kIncomeColor));
    spendingTypeSwitch_->setBackgroundColor(isIncome ? ui::Color::white() : hex(kExpenseColor));
    spendingTypeSwitch_->setTintColor(hex(kExpenseColor));
}

void HeaderView::layoutSubviews()
{
    auto width = bounds().size.width;
    headerContainerView_->setFrame({ { 0, 0 }, { width, 2 * kHeaderRowHeight } });
    accountView_->setFrame({ { 0, 0 }, { width, kHeaderRowHeight } });
    spendingTypeView_->setFrame({ { 0, kHeaderRowHeight }, { width, kHeaderRowHeight } });
    spendingTypeImageView_->setFrame({ { kInset, (kHeaderRowHeight - kIconSize) / 2 }, { kIconSize, kIconSize } });
    double textX = 2 * kInset + kIconSize;
    spendingTypeLabel_->setFrame({ { textX, 0 }, { width / 2 - textX, kHeaderRowHeight } });
    auto switchSize = spendingTypeSwitch_->sizeThatFits({});
    spendingTypeSwitch_->setFrame(
        { { width - kInset - switchSize.width, (kHeaderRowHeight - switchSize.height) / 2 }, switchSize });
    spendingTypeSwitch_->layer().setCornerRadius(switchSize.height / 2);
}

void HeaderView::selectAccountTapped()
{
    showAccountView(*accountView_);
}

void HeaderView::showAccountView(ui::View& sender)
{
    auto* window = this->window();
    if (!window)
        return;
    auto rect = sender.frame();
    if (auto* parent = superview(); parent && sender.superview())
        rect = sender.superview()->convertRect(rect, parent);
    const auto anchor = entryform::popupAnchor(rect);
    std::weak_ptr<HeaderView> weak = std::static_pointer_cast<HeaderView>(shared_from_this());
    EntryPickers::instance().openAccountPopup(
        *window, anchor, selectedAccount_value_, [weak](const std::shared_ptr<AccountRecord>& account) {
            if (auto header = weak.lock())
                header->didSelectAccount(account);
        });
}

void HeaderView::spendingTypeValueChanged()
{
    bool isIncome = spendingTypeSwitch_->isOn();
    showSpendingType(isIncome);
    const char* type = isIncome ? "Income" : "Expense";
    AppSettingManager::setLastUsedSpendingType(type);
    if (auto delegate = headerDelegate_.lock())
        delegate->didSpendingTypeChanged(type);
}

void HeaderView::didSelectAccount(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    selectedAccount_value_ = account;
    accountView_->setAccountName(account->text("name"));
    if (auto delegate = headerDelegate_.lock())
        delegate->didAccountSelected(account);
}

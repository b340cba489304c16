#include "accounts/screens/AccountReorderTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"

namespace {

constexpr double kReorderRowHeight = 80;
constexpr double kInset = 15;
constexpr double kGap = 5;

} // namespace

AccountReorderTableViewCell::AccountReorderTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReorderCellIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    card_ = std::make_shared<ui::View>();
    card_->layer().setShadowColor(ui::Color::black());
    card_->layer().setShadowOffset({ 0, 3 });
    card_->layer().setShadowRadius(3);
    card_->layer().setShadowOpacity(0.1);
    contentView().addSubview(card_);
    nameLabel_ = std::make_shared<ui::Label>();
    nameLabel_->setFont(ui::Font::named("Avenir-Medium", 16));
    card_->addSubview(nameLabel_);
    amountLabel_ = std::make_shared<ui::Label>();
    amountLabel_->setFont(ui::Font::named("Avenir-Heavy", 16));
    amountLabel_->setTextAlignment(gfx::TextAlignment::Right);
    card_->addSubview(amountLabel_);
}

void AccountReorderTableViewCell::updateCellView(const std::shared_ptr<AccountRecord>& account)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    contentView().setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    card_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    nameLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    amountLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    if (!account)
        return;
    nameLabel_->setText(account->text("name"));
    const auto balance
        = IncomeControl().getIncomeTotalForAccount(account) - ExpenseControl().getExpenseTotalForAccount(account);
    amountLabel_->setText(AmountFormatter::amountText(AmountFormatter().getNumberFormatter(account).get(), balance));
}

ui::Size AccountReorderTableViewCell::sizeThatFits(ui::Size size) const
{
    return { size.width, kReorderRowHeight };
}

void AccountReorderTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView().bounds().size;
    const double width = size.width - 2 * kInset;
    card_->setFrame({ { kInset, kGap }, { width, size.height - 2 * kGap } });
    const double half = (width - 2 * kInset) / 2;
    const double height = size.height - 2 * kGap;
    nameLabel_->setFrame({ { kInset, 0 }, { half, height } });
    amountLabel_->setFrame({ { kInset + half, 0 }, { half, height } });
}

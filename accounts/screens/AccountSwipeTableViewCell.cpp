#include "accounts/screens/AccountSwipeTableViewCell.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/base/Localization.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "accounts/screens/AccountSummaryManager.h"
#include "interface/AppTheme.h"
#include "interface/accounts/AccountScreenParts.h"

namespace {

// The card sits inset in its row, so that the list's background shows around it.
constexpr double kCardInset = 15;
constexpr double kCardGap = 7;
constexpr double kPadding = 15;
constexpr double kLineHeight = 24;
constexpr double kButtonBarHeight = 40;
constexpr double kCardRowHeight = 190;
// The default marker: a right triangle in the card's top-left corner.
constexpr double kTriangleSide = 17;

using accountparts::theme;

class TriangleView : public ui::View {
public:
    TriangleView()
        : ui::View({ { 0, 0 }, { kTriangleSide, kTriangleSide } })
    {
        setUserInteractionEnabled(false);
    }

    void draw(gfx::Context& context, const ui::Rect& dirty) override
    {
        ui::View::draw(context, dirty);
        gfx::Path path;
        const auto side = bounds().size.width;
        path.moveTo({ 0, 0 });
        path.lineTo({ side, 0 });
        path.lineTo({ 0, side });
        path.close();
        context.fillPath(path, theme()->fg_color_set_.theme_font_color_);
    }
};

std::shared_ptr<ui::Label> makeLabel(ui::View& parent, const char* font, double size)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::named(font, size));
    parent.addSubview(label);
    return label;
}

} // namespace

AccountSwipeTableViewCell::AccountSwipeTableViewCell()
    : ui::SwipeTriggerTableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView_ = std::make_shared<ui::View>();
    contentView_->layer().setShadowColor(ui::Color::black());
    contentView_->layer().setShadowOffset({ 0, 3 });
    contentView_->layer().setShadowRadius(3);
    contentView_->layer().setShadowOpacity(0.1);
    contentView().addSubview(contentView_);

    auto& card = *contentView_;
    accountName_ = makeLabel(card, "Avenir-Medium", 16);
    accountBalance_ = makeLabel(card, "Avenir-Heavy", 16);
    accountBalance_->setTextAlignment(gfx::TextAlignment::Right);
    separatorView_ = std::make_shared<ui::View>();
    card.addSubview(separatorView_);
    incomeLabel_ = makeLabel(card, "Avenir-Medium", 15);
    incomeLabel_->setText(base::L("Total Income"));
    expenseLabel_ = makeLabel(card, "Avenir-Medium", 15);
    expenseLabel_->setText(base::L("Total Expense"));
    openingLabel_ = makeLabel(card, "Avenir-Medium", 15);
    openingLabel_->setText(base::L("Opening Date"));
    netIncomeLabel_ = makeLabel(card, "Avenir-Medium", 15);
    netExpenseLabel_ = makeLabel(card, "Avenir-Medium", 15);
    openingDateLabel_ = makeLabel(card, "Avenir-Medium", 15);
    for (auto* value : { netIncomeLabel_.get(), netExpenseLabel_.get(), openingDateLabel_.get() })
        value->setTextAlignment(gfx::TextAlignment::Right);
    triangleView_ = std::make_shared<TriangleView>();
    card.addSubview(triangleView_);

    buttonBar_ = std::make_shared<ui::View>();
    card.addSubview(buttonBar_);
    accountRenameBtn_
        = makeButton("rename", base::L("Rename"), &AccountSwipeTableViewCellDelegate::didRenameAccountButtonTapped);
    changeCurrencyBtn_ = makeButton(
        "currency", base::L("Currency"), &AccountSwipeTableViewCellDelegate::didChangeCurrencyButtonTapped);
    resetAccountBtn_ = makeButton("reset", base::L("Reset"), &AccountSwipeTableViewCellDelegate::didResetButtonTapped);
    deleteAccountBtn_
        = makeButton("delete", base::L("Delete"), &AccountSwipeTableViewCellDelegate::didDeleteButtonTapped);
}

std::shared_ptr<ui::Button> AccountSwipeTableViewCell::makeButton(
    const char* identifier, const std::string& label, void (AccountSwipeTableViewCellDelegate::*action)(ui::Button&))
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(label);
    button->titleLabel().setFont(ui::Font::named("Avenir-Medium", 14));
    button->setAccessibilityIdentifier(std::string("account.") + identifier);
    // The button belongs to this cell, so the action never outlives it.
    button->addAction(
        [this, action](ui::Control& control) {
            if (auto delegate = swipeDelegate_.lock())
                (delegate.get()->*action)(static_cast<ui::Button&>(control));
        },
        ui::ControlEvents::TouchUpInside);
    buttonBar_->addSubview(button);
    return button;
}

void AccountSwipeTableViewCell::setTags(int row)
{
    accountRenameBtn_->setTag(row + kRenameTagBase);
    changeCurrencyBtn_->setTag(row + kCurrencyTagBase);
    resetAccountBtn_->setTag(row + kResetTagBase);
    deleteAccountBtn_->setTag(row + kDeleteTagBase);
}

void AccountSwipeTableViewCell::updateCellView(const std::shared_ptr<AccountRecord>& account)
{
    const auto current = theme();
    const auto& fg = current->fg_color_set_;
    const auto& bg = current->bg_color_set_;
    setBackgroundColor(bg.non_text_bg_color_);
    contentView().setBackgroundColor(bg.non_text_bg_color_);
    contentView_->setBackgroundColor(bg.text_bg_color_);
    accountName_->setTextColor(fg.text_font_color_);
    accountBalance_->setTextColor(fg.detail_text_font_color_);
    for (auto* label : { incomeLabel_.get(), expenseLabel_.get(), openingLabel_.get(), netIncomeLabel_.get(),
             netExpenseLabel_.get(), openingDateLabel_.get() })
        label->setTextColor(fg.text_font_color_);
    netExpenseLabel_->setAlpha(0.7);
    separatorView_->setBackgroundColor(bg.non_text_bg_color_);
    for (auto* button :
        { accountRenameBtn_.get(), changeCurrencyBtn_.get(), resetAccountBtn_.get(), deleteAccountBtn_.get() })
        button->setTitleColor(fg.theme_font_color_);
    triangleView_->setNeedsDisplay();

    accountId_value_ = account ? account->text("accountId") : std::string();
    // Each button stands for its account's action, whichever card shows the account after a reload,
    // and says whose it is: every card has the same four.
    const std::pair<ui::Button*, const char*> roles[]
        = { { accountRenameBtn_.get(), "rename" }, { changeCurrencyBtn_.get(), "currency" },
              { resetAccountBtn_.get(), "reset" }, { deleteAccountBtn_.get(), "delete" } };
    for (const auto& [button, role] : roles) {
        button->setFocusIdentity(account ? "account " + accountId_value_ + " " + role : std::string());
        button->setAccessibilityLabel(account ? button->currentTitle() + ", " + account->text("name") : std::string());
    }
    if (!account)
        return;
    triangleView_->setHidden(account->integer("isDefault") != 1);
    accountName_->setText(account->text("name"));
    if (accountSummaryManager_) {
        accountSummaryManager_->fillAccountDetails(account,
            [this](const std::string& balance, const std::string& income, const std::string& expense,
                const std::string& date) {
                accountBalance_->setText(balance);
                netIncomeLabel_->setText(income);
                netExpenseLabel_->setText(expense);
                openingDateLabel_->setText(date);
            });
    }
}

std::string AccountSwipeTableViewCell::rowName() const
{
    return rowIndex() < 0 ? std::string() : accountName_->text();
}

ui::Size AccountSwipeTableViewCell::sizeThatFits(ui::Size size) const
{
    return { size.width, kCardRowHeight };
}

void AccountSwipeTableViewCell::layoutSubviews()
{
    ui::SwipeTriggerTableViewCell::layoutSubviews();
    const auto bounds = contentView().bounds();
    const double width = bounds.size.width - 2 * kCardInset;
    contentView_->setFrame({ { kCardInset, kCardGap }, { width, bounds.size.height - 2 * kCardGap } });
    const double inner = width - 2 * kPadding;
    const double half = inner / 2;
    double y = 12;
    accountName_->setFrame({ { kPadding, y }, { half, kLineHeight } });
    accountBalance_->setFrame({ { kPadding + half, y }, { half, kLineHeight } });
    y += kLineHeight + 8;
    separatorView_->setFrame({ { 0, y }, { width, 1 } });
    y += 8;
    const std::pair<ui::Label*, ui::Label*> lines[] = { { incomeLabel_.get(), netIncomeLabel_.get() },
        { expenseLabel_.get(), netExpenseLabel_.get() }, { openingLabel_.get(), openingDateLabel_.get() } };
    for (const auto& [caption, value] : lines) {
        caption->setFrame({ { kPadding, y }, { half, kLineHeight } });
        value->setFrame({ { kPadding + half, y }, { half, kLineHeight } });
        y += kLineHeight;
    }
    y += 4;
    const double barHeight = std::min(kButtonBarHeight, contentView_->bounds().size.height - y);
    buttonBar_->setFrame({ { 0, y }, { width, barHeight } });
    const double buttonWidth = width / 4;
    double x = 0;
    for (auto* button :
        { accountRenameBtn_.get(), changeCurrencyBtn_.get(), resetAccountBtn_.get(), deleteAccountBtn_.get() }) {
        button->setFrame({ { x, 0 }, { buttonWidth, barHeight } });
        x += buttonWidth;
    }
    triangleView_->setFrame({ { 0, 0 }, { kTriangleSide, kTriangleSide } });
}

#include "entry/screens/forms/EditHeaderView.h"

#include "platform/ui/Window.h"

#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/popups/EntryPickers.h"

EditHeaderView::EditHeaderView(const ui::Rect& frame)
    : ui::View(frame)
{
    accountView_ = std::make_shared<AccountRowButton>("EditHeaderView");
    accountView_->layer().setCornerRadius(10);
    accountView_->layer().setShadowColor(ui::Color::black());
    accountView_->layer().setShadowOpacity(0.1);
    accountView_->layer().setShadowOffset({ 0, 2.5 });
    accountView_->layer().setShadowRadius(5);
    accountView_->addAction([this](ui::Control&) { selectAccountTapped(); }, ui::ControlEvents::TouchUpInside);
    addSubview(accountView_);
}

void EditHeaderView::setup(const std::shared_ptr<AccountRecord>& account)
{
    selectedAccount_value_ = account;
    setDefaults();
    setColors();
}

void EditHeaderView::setDefaults()
{
    accountView_->setAccountName(selectedAccount_value_ ? selectedAccount_value_->text("name") : std::string());
}

void EditHeaderView::setColors()
{
    accountView_->setColors();
}

void EditHeaderView::layoutSubviews()
{
    accountView_->setFrame({ { 0, 0 }, { bounds().size.width, kHeight } });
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
    const auto anchor = entryform::popupAnchor(rect);
    std::weak_ptr<EditHeaderView> weak = std::static_pointer_cast<EditHeaderView>(shared_from_this());
    EntryPickers::instance().openAccountPopup(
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
    accountView_->setAccountName(account->text("name"));
    if (auto delegate = headerDelegate_.lock())
        delegate->didAccountSelected(account);
}

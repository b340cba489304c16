#include "shell/ShellEntryPickers.h"

#include "accounts/screens/SelectAccountView.h"
#include "accounts/screens/SelectAccountViewCtrl.h"
#include "platform/ui/NavigationController.h"

namespace {

// Hands a picker's answer to the form's callback; kept alive by the picker's opener.
class AccountAnswerRelay : public SelectAccountViewDelegate, public SelectAccountDelegate {
public:
    explicit AccountAnswerRelay(EntryPickerOpener::AccountAnswer answer)
        : answer_(std::move(answer))
    {
    }
    void didSelectAccount(const std::shared_ptr<AccountRecord>& account) override
    {
        if (answer_ && account)
            answer_(account);
    }
    void selectAccountViewController(SelectAccountViewCtrl&, const std::shared_ptr<AccountRecord>& account) override
    {
        didSelectAccount(account);
    }

private:
    EntryPickerOpener::AccountAnswer answer_;
};

// An empty, hidden view that keeps the relay alive for as long as the picker's view lives.
class RelayHolder : public ui::View {
public:
    explicit RelayHolder(std::shared_ptr<void> relay)
        : relay_(std::move(relay))
    {
        setHidden(true);
        setUserInteractionEnabled(false);
    }

private:
    std::shared_ptr<void> relay_;
};

} // namespace

void ShellEntryPickers::openAccountPopup(
    ui::View& host, const ui::Rect& rectFrame, const std::shared_ptr<AccountRecord>& account, AccountAnswer answer)
{
    auto popup = SelectAccountView::make(host.bounds(), rectFrame, account);
    auto relay = std::make_shared<AccountAnswerRelay>(std::move(answer));
    popup->setDelegate_(relay);
    // The popup holds its delegate weakly: the relay lives as long as the popup's view does.
    popup->addSubview(std::make_shared<RelayHolder>(relay));
    popup->setClipsToBounds(true);
    host.addSubview(popup);
}

void ShellEntryPickers::pushAccountList(
    ui::NavigationController& navigation, const std::shared_ptr<AccountRecord>& account, AccountAnswer answer)
{
    auto list = std::make_shared<SelectAccountViewCtrl>();
    auto relay = std::make_shared<AccountAnswerRelay>(std::move(answer));
    list->setDelegate_(relay);
    list->setSelectedAccount_(account);
    list->view()->addSubview(std::make_shared<RelayHolder>(relay));
    navigation.pushViewController(list, true);
}

#include "shell/ShellEntryPickers.h"

#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "accounts/screens/SelectAccountView.h"
#include "accounts/screens/SelectAccountViewCtrl.h"
#include "interface/RelayHolder.h"
#include "recurring/screens/RecurringEndDateViewCtrl.h"
#include "recurring/screens/SelectRecurringTypeView.h"
#include "recurring/screens/SelectRepeatTypeViewCtrl.h"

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
        if (!account)
            return;
        base::trace("Account chosen: " + account->text("name"));
        if (answer_)
            answer_(account);
    }
    void selectAccountViewController(SelectAccountViewCtrl&, const std::shared_ptr<AccountRecord>& account) override
    {
        didSelectAccount(account);
    }

private:
    EntryPickerOpener::AccountAnswer answer_;
};

// Hands a repeat-type or end-date answer to the form's callback.
class RecurringAnswerRelay : public SelectRecurringTypeDelegate,
                             public SelectRepeatTypeDelegate,
                             public RecurringEndDateDelegate {
public:
    explicit RecurringAnswerRelay(EntryPickerOpener::RepeatTypeAnswer answer)
        : type_(std::move(answer))
    {
    }
    explicit RecurringAnswerRelay(EntryPickerOpener::EndDateAnswer answer)
        : endDate_(std::move(answer))
    {
    }
    // The pickers report the stored text of the type they show.
    void didSelectRecurringType(const std::string& recurringType) override
    {
        if (type_)
            type_(RepeatType::fromText(recurringType).value_or(RepeatType::None));
    }
    void repeatTypeDidSelected(const std::string& repeatType) override { didSelectRecurringType(repeatType); }
    void recurringEndDateDidSelected(base::Date date, bool isForever) override
    {
        if (endDate_)
            endDate_(date, isForever);
    }

private:
    EntryPickerOpener::RepeatTypeAnswer type_;
    EntryPickerOpener::EndDateAnswer endDate_;
};

} // namespace

void ShellEntryPickers::openAccountPopup(
    ui::View& host, const ui::Rect& rectFrame, const std::shared_ptr<AccountRecord>& account, AccountAnswer answer)
{
    auto popup = SelectAccountView::make(host.bounds(), rectFrame, account);
    auto relay = std::make_shared<AccountAnswerRelay>(std::move(answer));
    popup->setDelegate_(relay);
    // The popup holds its delegate weakly: the relay lives as long as the popup's view does.
    RelayHolder::keepWith(*popup, relay);
    popup->setClipsToBounds(true);
    ui::presentOverlay(host, popup);
    base::trace("Account popup opened");
}

void ShellEntryPickers::pushAccountList(
    ui::NavigationController& navigation, const std::shared_ptr<AccountRecord>& account, AccountAnswer answer)
{
    auto list = std::make_shared<SelectAccountViewCtrl>();
    auto relay = std::make_shared<AccountAnswerRelay>(std::move(answer));
    list->setDelegate_(relay);
    list->setSelectedAccount_(account);
    RelayHolder::keepWith(*list->view(), relay);
    navigation.pushViewController(list, true);
}

void ShellEntryPickers::openRepeatTypePopup(
    ui::View& host, const ui::Rect& rectFrame, RepeatType recurringType, base::Date startDate, RepeatTypeAnswer answer)
{
    auto popup
        = SelectRecurringTypeView::create(host.bounds(), rectFrame, std::string(recurringType.text()), startDate);
    auto relay = std::make_shared<RecurringAnswerRelay>(std::move(answer));
    popup->setDelegate_(std::static_pointer_cast<SelectRecurringTypeDelegate>(relay));
    RelayHolder::keepWith(*popup, relay);
    popup->setClipsToBounds(true);
    ui::presentOverlay(host, popup);
}

void ShellEntryPickers::pushRepeatTypeList(
    ui::NavigationController& navigation, RepeatType recurringType, base::Date startDate, RepeatTypeAnswer answer)
{
    auto list = std::make_shared<SelectRepeatTypeViewCtrl>();
    auto relay = std::make_shared<RecurringAnswerRelay>(std::move(answer));
    list->setSelectedRepeatType_(std::string(recurringType.text()));
    list->setStartDate_(startDate);
    list->setDelegate_(std::static_pointer_cast<SelectRepeatTypeDelegate>(relay));
    RelayHolder::keepWith(*list->view(), relay);
    navigation.pushViewController(list, true);
}

void ShellEntryPickers::pushRecurringEndDate(
    ui::NavigationController& navigation, base::Date startDate, std::optional<base::Date> endDate, EndDateAnswer answer)
{
    auto screen = std::make_shared<RecurringEndDateViewCtrl>();
    auto relay = std::make_shared<RecurringAnswerRelay>(std::move(answer));
    screen->setStartDate_(startDate);
    if (endDate)
        screen->setSelectedDate_(*endDate);
    screen->setDelegate_(std::static_pointer_cast<RecurringEndDateDelegate>(relay));
    RelayHolder::keepWith(*screen->view(), relay);
    navigation.pushViewController(screen, true);
}

#include "settings/screens/EmailSubscription.h"

#include <memory>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Window.h"

#include "interface/Constants.h"
#include "settings/EmailSettingManager.h"
#include "settings/MailChimpController.h"
#include "settings/screens/EmailSubscriptionView.h"

namespace {

std::function<void()>& popupPresenter()
{
    static base::NoDestructor<std::function<void()>> presenter;
    return *presenter;
}

const char* truth(bool value)
{
    return value ? "True" : "False";
}

// The first reminder record not used up yet, or nothing.
UsageDataShowRecord* firstUnused(std::vector<UsageDataShowRecord>& records)
{
    for (auto& record : records) {
        if (!record.isShow_)
            return &record;
    }
    return nullptr;
}

} // namespace

EmailSubscription::EmailSubscription()
    : isEmailRegd_(EmailSettingManager::isRegistered())
    , isDontShowAgain_(EmailSettingManager::isDontShowAgain())
    , isRemindMeLater_(EmailSettingManager::isRemindLater())
{
}

void EmailSubscription::setPopupPresenter(std::function<void()> presenter)
{
    popupPresenter() = std::move(presenter);
}

bool EmailSubscription::canShowEmailSubscriptionView()
{
    // Without a newsletter service nobody could be signed up: the offer is not made at all.
    if (!MailChimpController::isConfigured())
        return false;
    base::trace(std::string("isEmailRegistered: ") + truth(isEmailRegd_));
    if (isEmailRegd_ || isDontShowAgain_)
        return false;
    base::trace(std::string("isRemindLater: ") + truth(isRemindMeLater_));
    if (isRemindMeLater_) {
        bool reminder = canShowReminder();
        base::trace(std::string("canShowReminder: ") + truth(reminder));
        if (!reminder)
            return false;
    }
    showEmailRegn();
    return true;
}

void EmailSubscription::showEmailRegn()
{
    bool show = canShowEmailRegn();
    base::trace(std::string("canShowEmailRegn: ") + truth(show));
    if (!show)
        return;
    if (isRemindMeLater_)
        useUpReminder();
    // The object is made for this launch only: the delayed call keeps nothing of it.
    base::Dispatch::after(kPopupDelaySeconds, [] { EmailSubscription().showEmailPopup(); });
}

void EmailSubscription::showEmailPopup()
{
    base::trace("Show Email Popup");
    if (auto& presenter = popupPresenter()) {
        presenter();
        return;
    }
    auto* window = Constants::keyWindow();
    if (!window)
        return;
    auto size = window->bounds().size;
    window->presentOverlay(std::make_shared<EmailSubscriptionView>(ui::Rect { 0, 0, size.width, size.height }));
}

bool EmailSubscription::canShowReminder() const
{
    auto records = EmailSettingManager::getUsageDataFireArray();
    if (!records)
        return false;
    auto* record = firstUnused(*records);
    return record && record->shownDate_ < base::Clock::now();
}

void EmailSubscription::useUpReminder()
{
    auto records = EmailSettingManager::getUsageDataFireArray();
    if (!records)
        return;
    auto* record = firstUnused(*records);
    if (!record || !(record->shownDate_ < base::Clock::now()))
        return;
    record->isShow_ = true;
    EmailSettingManager::setUsageDataFireArray(*records);
}

bool EmailSubscription::canShowEmailRegn()
{
    auto usage = EmailSettingManager::getUsageData();
    if (!usage) {
        EmailSettingManager::initUsageData();
        usage = EmailSettingManager::getUsageData();
        if (!usage)
            return false;
    }
    auto now = base::Clock::now();
    int days = base::Calendar::current().daysBetween(usage->startDate_, now);
    base::trace("Days difference of UsageData " + std::to_string(days));
    if (days > 6) {
        EmailSettingManager::initUsageData();
        return false;
    }
    if (usage->usage_count_ > 4) {
        EmailSettingManager::initUsageData();
        return true;
    }
    usage->usage_count_ += 1;
    EmailSettingManager::setUsageData(usage);
    return false;
}

#include "settings/MailChimpController.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/services/NewsletterClient.h"
#include "platform/services/ServiceSettings.h"

#include "settings/CommonInfo.h"
#include "settings/MailChimpSettingManager.h"

namespace {

using Setting = services::ServiceSettings::Setting;

// Whether an answer of "lists/subscribe" took the address: an object whose "email" is a text.
bool isSubscribedAnswer(const std::string& data)
{
    auto answer = nlohmann::json::parse(data, nullptr, false);
    return answer.is_object() && answer.contains("email") && answer["email"].is_string();
}

} // namespace

MailChimpController& MailChimpController::instance()
{
    static base::NoDestructor<MailChimpController> controller;
    return *controller;
}

MailChimpController::MailChimpController()
{
    emailSubsDict_ = nlohmann::json::object();
    emailSubsDict_["double_optin"] = true;
    emailSubsDict_["update_existing"] = true;
}

void MailChimpController::setMailChimpApiKey()
{
    // A default install has no newsletter: nothing is wrong, so it is a trace, not a warning.
    if (services::ServiceSettings::value(Setting::NewsletterApiKey).empty())
        base::trace("No newsletter API key is configured");
}

bool MailChimpController::isConfigured()
{
    return !services::ServiceSettings::value(Setting::NewsletterApiKey).empty()
        && !services::ServiceSettings::value(Setting::NewsletterListId).empty();
}

void MailChimpController::registerMailChimp(MailChimpData data, Completion completion)
{
    if (data.email_.empty()) {
        if (completion)
            completion(base::Status::refused("There is no address to subscribe"));
        return;
    }
    if (!isConfigured()) {
        if (completion)
            completion(base::Status::unavailable("The newsletter service is not configured"));
        return;
    }
    changeNilValues(data);
    fill_merge_vars_dictionary(data);
    emailSubsDict_["id"] = services::ServiceSettings::value(Setting::NewsletterListId);
    emailSubsDict_["merge_vars"] = mergeVarsDict_;
    auto parameters = emailSubsDict_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    services::NewsletterClient::call(
        "lists/subscribe", std::move(parameters), [completion](services::NewsletterAnswer answer) {
            auto subscribed = answer.status;
            if (subscribed && !isSubscribedAnswer(answer.data))
                subscribed = base::Status::refused("The newsletter service did not take the address");
            if (completion)
                completion(subscribed);
        });
}

void MailChimpController::changeNilValues(MailChimpData&)
{
    // The record's fields are texts that read back empty when absent: nothing is ever missing.
}

void MailChimpController::fill_merge_vars_dictionary(const MailChimpData& data)
{
    emailSubsDict_["email"] = { { "email", data.email_ } };
    mergeVarsDict_["FNAME"] = data.name_;
    mergeVarsDict_["MMERGE2"] = data.email_subscription_;
    mergeVarsDict_["MMERGE3"] = data.last_seen_date_;
    mergeVarsDict_["MMERGE4"] = data.app_version_;
    mergeVarsDict_["MMERGE5"] = data.device_type_;
    mergeVarsDict_["MMERGE6"] = data.device_os_version_;
    mergeVarsDict_["MMERGE7"] = data.country_;
}

bool MailChimpController::canUpdateLastSeenDate() const
{
    return base::Calendar::current().daysBetween(MailChimpSettingManager::lastSeenDate(), base::Clock::now()) > 3;
}

void MailChimpController::update_last_seen_date()
{
    if (!canUpdateLastSeenDate())
        return;
    auto data = MailChimpSettingManager::getMailChimpData();
    if (!data || data->email_.empty())
        return;
    data->last_seen_date_ = CommonInfo().get_last_seen_date();
    MailChimpSettingManager::setMailChimpData(*data);
    registerMailChimp(*data, [](const base::Status& updated) {
        base::trace(std::string("Last Seen Updated ") + (updated ? "True" : "False") + ":");
        if (!updated)
            base::log("Error " + updated.message());
    });
}

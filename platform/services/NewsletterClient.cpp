#include "platform/services/NewsletterClient.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/services/HttpClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/MainQueue.h"

namespace services {

namespace {

    using Setting = ServiceSettings::Setting;

    // The service's address for `apiKey`, or "" when the key names no plain data centre. The data
    // centre becomes part of a host name, so only letters and digits are accepted.
    std::string serviceAddress(const std::string& apiKey)
    {
        if (auto configured = ServiceSettings::value(Setting::NewsletterUrl); !configured.empty())
            return configured;
        auto dash = apiKey.rfind('-');
        if (dash == std::string::npos || dash + 1 == apiKey.size())
            return {};
        auto centre = apiKey.substr(dash + 1);
        if (!std::all_of(centre.begin(), centre.end(), [](unsigned char c) { return std::isalnum(c); }))
            return {};
        return "https://" + centre + ".api.mailchimp.com/2.0";
    }

    bool isMethodName(const std::string& method)
    {
        return !method.empty() && method.front() != '/'
            && std::all_of(method.begin(), method.end(),
                [](unsigned char c) { return std::isalnum(c) || c == '/' || c == '-' || c == '_'; })
            && method.find("//") == std::string::npos;
    }

} // namespace

NewsletterAnswer NewsletterClient::callAndWait(const std::string& method, const std::string& parametersJson)
{
    auto apiKey = ServiceSettings::value(Setting::NewsletterApiKey);
    auto address = serviceAddress(apiKey);
    if (apiKey.empty() || address.empty())
        return { base::Status::other("No usable newsletter API key is set up"), {} };
    if (!isMethodName(method))
        return { base::Status::other("\"" + method + "\" is not a newsletter method"), {} };
    auto parameters = nlohmann::json::parse(parametersJson, nullptr, false);
    if (!parameters.is_object())
        return { base::Status::other("The newsletter parameters are not a JSON object"), {} };
    parameters["apikey"] = apiKey;

    HttpRequest request;
    request.method = "POST";
    request.url = address + "/" + method + ".json";
    request.setJsonBody(parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    request.timeout = 30;
    auto result = HttpClient::perform(request);
    return { result.status, std::move(result.response.body) };
}

void NewsletterClient::call(
    std::string method, std::string parametersJson, std::function<void(NewsletterAnswer)> completion)
{
    detail::runInBackground([method = std::move(method), parametersJson = std::move(parametersJson),
                                completion = std::move(completion)]() mutable {
        auto answer = callAndWait(method, parametersJson);
        detail::runOnMainQueue([completion = std::move(completion), answer = std::move(answer)]() mutable {
            if (completion)
                completion(std::move(answer));
        });
    });
}

base::Status NewsletterClient::subscribeAndWait(
    const std::string& email, const std::map<std::string, std::string>& mergeFields)
{
    if (email.empty())
        return base::Status::other("No e-mail address to subscribe");
    nlohmann::json parameters {
        { "id", ServiceSettings::value(Setting::NewsletterListId) },
        { "email", { { "email", email } } },
        { "merge_vars", mergeFields },
        { "double_optin", false },
        { "update_existing", true },
    };
    auto answer
        = callAndWait("lists/subscribe", parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!answer.status)
        return answer.status;
    auto json = nlohmann::json::parse(answer.data, nullptr, false);
    if (!json.is_object() || !json.contains("email") || !json["email"].is_string())
        return base::Status::other("The newsletter service did not confirm the subscription");
    return base::Status::ok();
}

} // namespace services

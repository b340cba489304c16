#include "platform/services/Authorizer.h"

#include <nlohmann/json.hpp>

#include "platform/base/Clock.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/OAuth.h"

namespace services {

namespace {

    // An access token this close to its expiry is renewed first, so it cannot lapse in flight.
    constexpr double kExpiryMargin = 60;

} // namespace

OAuthAuthorizer::OAuthAuthorizer(std::string accessToken, base::Date expiry, std::string refreshToken)
    : accessToken_(std::move(accessToken))
    , expiry_(expiry)
    , refreshToken_(std::move(refreshToken))
{
}

base::Status OAuthAuthorizer::authorize(HttpRequest& request)
{
    std::lock_guard lock(mutex_);
    bool expired = accessToken_.empty() || base::Clock::now().dateByAddingTimeInterval(kExpiryMargin) >= expiry_;
    if (expired) {
        if (auto status = refreshLocked(); !status)
            return status;
    }
    request.addHeader("Authorization", "Bearer " + accessToken_);
    return base::Status::ok();
}

base::Status OAuthAuthorizer::refresh()
{
    std::lock_guard lock(mutex_);
    return refreshLocked();
}

void OAuthAuthorizer::invalidateAccessToken()
{
    std::lock_guard lock(mutex_);
    accessToken_.clear();
}

std::string OAuthAuthorizer::refreshToken() const
{
    std::lock_guard lock(mutex_);
    return refreshToken_;
}

base::Status OAuthAuthorizer::refreshLocked()
{
    if (refreshToken_.empty())
        return base::Status::other("The sign-in has expired and cannot be renewed");
    auto answer = detail::requestToken({ { "grant_type", "refresh_token" }, { "refresh_token", refreshToken_ } });
    if (!answer.status)
        return answer.status.withPrefix("Could not renew the sign-in: ");
    accessToken_ = answer.accessToken;
    expiry_ = base::Clock::now().dateByAddingTimeInterval(answer.lifetime);
    if (!answer.refreshToken.empty() && answer.refreshToken != refreshToken_) {
        refreshToken_ = answer.refreshToken; // a rotated refresh token replaces the old one
        if (keeper_)
            keeper_(refreshToken_);
    }
    return base::Status::ok();
}

namespace detail {

    TokenAnswer requestToken(std::vector<std::pair<std::string, std::string>> fields)
    {
        fields.emplace_back("client_id", ServiceSettings::value(ServiceSettings::Setting::SignInClientId));
        if (auto secret = ServiceSettings::value(ServiceSettings::Setting::SignInClientSecret); !secret.empty())
            fields.emplace_back("client_secret", secret);
        HttpRequest request;
        request.method = "POST";
        request.url = ServiceSettings::value(ServiceSettings::Setting::SignInTokenUrl);
        request.setFormBody(fields);
        request.timeout = 30;
        request.redirects = HttpRedirects::None; // the code, verifier and secret go nowhere else
        auto result = HttpClient::perform(request);

        TokenAnswer answer;
        answer.statusCode = result.response.statusCode;
        if (!result.status) {
            answer.status = result.status;
            return answer;
        }
        auto json = nlohmann::json::parse(result.response.body, nullptr, false);
        if (!json.is_object() || !json.contains("access_token") || !json["access_token"].is_string()) {
            answer.status = base::Status::other("The sign-in service answered without an access token");
            return answer;
        }
        answer.accessToken = json["access_token"].get<std::string>();
        if (json.contains("expires_in") && json["expires_in"].is_number())
            answer.lifetime = json["expires_in"].get<double>();
        if (json.contains("refresh_token") && json["refresh_token"].is_string())
            answer.refreshToken = json["refresh_token"].get<std::string>();
        return answer;
    }

} // namespace detail

} // namespace services

#include "platform/services/ServiceSettings.h"

#include <map>
#include <mutex>

#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"

namespace services {

namespace {

    struct Entry {
        const char* environment;
        const char* defaultsKey;
        const char* fallback;
    };

    const Entry& entry(ServiceSettings::Setting setting)
    {
        using S = ServiceSettings::Setting;
        static const std::map<S, Entry> table {
            { S::SendmailCommand, { "TALLIBO_SENDMAIL_COMMAND", "servicesSendmailCommand", "" } },
            { S::MailFromAddress, { "TALLIBO_MAIL_FROM", "servicesMailFromAddress", "" } },
            { S::SignInClientId, { "TALLIBO_SIGNIN_CLIENT_ID", "servicesSignInClientId", "" } },
            { S::SignInClientSecret, { "TALLIBO_SIGNIN_CLIENT_SECRET", "servicesSignInClientSecret", "" } },
            { S::SignInAuthorizationUrl,
                { "TALLIBO_SIGNIN_AUTHORIZATION_URL", "servicesSignInAuthorizationUrl",
                    "https://accounts.google.com/o/oauth2/v2/auth" } },
            { S::SignInTokenUrl,
                { "TALLIBO_SIGNIN_TOKEN_URL", "servicesSignInTokenUrl", "https://oauth2.googleapis.com/token" } },
            { S::SignInRevokeUrl,
                { "TALLIBO_SIGNIN_REVOKE_URL", "servicesSignInRevokeUrl", "https://oauth2.googleapis.com/revoke" } },
            { S::SignInUserInfoUrl,
                { "TALLIBO_SIGNIN_USERINFO_URL", "servicesSignInUserInfoUrl",
                    "https://openidconnect.googleapis.com/v1/userinfo" } },
            { S::DriveUrl, { "TALLIBO_DRIVE_URL", "servicesDriveUrl", "https://www.googleapis.com/drive/v3" } },
            { S::DriveUploadUrl,
                { "TALLIBO_DRIVE_UPLOAD_URL", "servicesDriveUploadUrl",
                    "https://www.googleapis.com/upload/drive/v3" } },
            { S::NewsletterUrl, { "TALLIBO_NEWSLETTER_URL", "servicesNewsletterUrl", "" } },
            { S::NewsletterApiKey, { "TALLIBO_NEWSLETTER_API_KEY", "servicesNewsletterApiKey", "" } },
            { S::NewsletterListId, { "TALLIBO_NEWSLETTER_LIST_ID", "servicesNewsletterListId", "" } },
            { S::ShareUrl, { "TALLIBO_SHARE_URL", "servicesShareUrl", "https://www.facebook.com/sharer/sharer.php" } },
        };
        return table.at(setting);
    }

    std::mutex gValuesMutex;
    std::map<ServiceSettings::Setting, std::string> gValues; // guarded by gValuesMutex

} // namespace

std::string ServiceSettings::value(Setting setting)
{
    {
        std::lock_guard lock(gValuesMutex);
        if (auto found = gValues.find(setting); found != gValues.end())
            return found->second;
    }
    const auto& known = entry(setting);
    if (auto fromEnvironment = base::Paths::environment(known.environment); !fromEnvironment.empty())
        return fromEnvironment;
    if (auto fromDefaults = base::Defaults::standard().stringForKey(known.defaultsKey);
        fromDefaults && !fromDefaults->empty())
        return *fromDefaults;
    return known.fallback;
}

void ServiceSettings::set(Setting setting, std::optional<std::string> value)
{
    std::lock_guard lock(gValuesMutex);
    if (value)
        gValues[setting] = std::move(*value);
    else
        gValues.erase(setting);
}

void ServiceSettings::reset()
{
    std::lock_guard lock(gValuesMutex);
    gValues.clear();
}

const char* ServiceSettings::environmentName(Setting setting)
{
    return entry(setting).environment;
}
const char* ServiceSettings::defaultsKey(Setting setting)
{
    return entry(setting).defaultsKey;
}

} // namespace services

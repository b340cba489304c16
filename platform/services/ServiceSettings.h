#pragma once

#include <optional>
#include <string>

namespace services {

// Where the services find their configuration: the sendmail command, the sign-in client's id and
// secret, the base address of each outside service and the newsletter's API key. Nothing secret
// is built into the program.
//
// Each setting is looked up, in this order, in: a value set in this process with set() (tests,
// command-line options), the environment variable, then the standard defaults. Base addresses
// fall back to the public address of the service; the other settings are empty when unset.
//
// | Setting                | environment variable              | defaults key                     |
// |------------------------|-----------------------------------|----------------------------------|
// | SendmailCommand        | TALLIBO_SENDMAIL_COMMAND          | "servicesSendmailCommand"        |
// | MailFromAddress        | TALLIBO_MAIL_FROM                 | "servicesMailFromAddress"        |
// | SignInClientId         | TALLIBO_SIGNIN_CLIENT_ID          | "servicesSignInClientId"         |
// | SignInClientSecret     | TALLIBO_SIGNIN_CLIENT_SECRET      | "servicesSignInClientSecret"     |
// | SignInAuthorizationUrl | TALLIBO_SIGNIN_AUTHORIZATION_URL  | "servicesSignInAuthorizationUrl" |
// | SignInTokenUrl         | TALLIBO_SIGNIN_TOKEN_URL          | "servicesSignInTokenUrl"         |
// | SignInRevokeUrl        | TALLIBO_SIGNIN_REVOKE_URL         | "servicesSignInRevokeUrl"        |
// | SignInUserInfoUrl      | TALLIBO_SIGNIN_USERINFO_URL       | "servicesSignInUserInfoUrl"      |
// | DriveUrl               | TALLIBO_DRIVE_URL                 | "servicesDriveUrl"               |
// | DriveUploadUrl         | TALLIBO_DRIVE_UPLOAD_URL          | "servicesDriveUploadUrl"         |
// | NewsletterUrl          | TALLIBO_NEWSLETTER_URL            | "servicesNewsletterUrl"          |
// | NewsletterApiKey       | TALLIBO_NEWSLETTER_API_KEY        | "servicesNewsletterApiKey"       |
// | NewsletterListId       | TALLIBO_NEWSLETTER_LIST_ID        | "servicesNewsletterListId"       |
// | ShareUrl               | TALLIBO_SHARE_URL                 | "servicesShareUrl"               |
//
// The sendmail command is a program and its arguments separated by spaces (no shell, no quoting),
// e.g. "/usr/sbin/sendmail -t -i". The mail-from address is the sender of composed messages, e.g.
// "ana@example.com". The newsletter address, when unset, is derived from the data
// centre named at the end of the API key. Any thread.
class ServiceSettings {
public:
    enum class Setting {
        SendmailCommand,
        MailFromAddress,
        SignInClientId,
        SignInClientSecret,
        SignInAuthorizationUrl,
        SignInTokenUrl,
        SignInRevokeUrl,
        SignInUserInfoUrl,
        DriveUrl,
        DriveUploadUrl,
        NewsletterUrl,
        NewsletterApiKey,
        NewsletterListId,
        ShareUrl,
    };

    // The value of `setting`, or "" when it is unset and has no public default.
    static std::string value(Setting setting);

    // Sets `setting` for the rest of this process (std::nullopt removes the value set).
    static void set(Setting setting, std::optional<std::string> value);
    // Forgets every value set with set().
    static void reset();

    static const char* environmentName(Setting setting);
    static const char* defaultsKey(Setting setting);
};

} // namespace services

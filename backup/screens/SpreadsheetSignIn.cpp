#include "backup/screens/SpreadsheetSignIn.h"

#include "platform/services/SignInClient.h"

namespace {

// The platform's sign-in client: restore an earlier sign-in, and when there is none, the
// interactive sign-in in the browser with access to the files the app creates.
class ClientSignIn : public SpreadsheetSignIn {
public:
    std::shared_ptr<services::Authorizer> authorizer() const override
    {
        auto user = services::SignInClient::shared().currentUser();
        return user ? user->authorizer : nullptr;
    }

    std::string signedInEmail() const override
    {
        auto user = services::SignInClient::shared().currentUser();
        return user ? user->email : std::string();
    }

    void signInSilently(Completion completion) override
    {
        services::SignInClient::shared().restorePreviousSignIn(
            [completion = std::move(completion)](services::SignInOutcome outcome) {
                if (outcome.user) {
                    completion(true);
                    return;
                }
                if (!outcome.error || outcome.error->code != services::SignInErrorCode::NoPreviousSignIn) {
                    completion(false);
                    return;
                }
                services::SignInClient::shared().signIn(
                    "", [completion](services::SignInOutcome interactive) { completion(bool(interactive.user)); });
            });
    }

    void signOut(Completion completion) override
    {
        services::SignInClient::shared().signOut([completion = std::move(completion)](base::Status) {
            // The account is signed out here whether or not the service heard of it.
            completion(true);
        });
    }
};

std::shared_ptr<SpreadsheetSignIn>& installed()
{
    static std::shared_ptr<SpreadsheetSignIn> signIn;
    return signIn;
}

} // namespace

std::shared_ptr<SpreadsheetSignIn> SpreadsheetSignIn::shared()
{
    if (!installed())
        installed() = std::make_shared<ClientSignIn>();
    return installed();
}

void SpreadsheetSignIn::setShared(std::shared_ptr<SpreadsheetSignIn> signIn)
{
    installed() = std::move(signIn);
}

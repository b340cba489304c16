#include "backup/screens/SpreadsheetSignIn.h"

#include "platform/base/NoDestructor.h"

#include "backup/screens/LoginController.h"

namespace {

// The app's shared sign-in controller: a silent restore first, its not-signed-in warning and the
// interactive sign-in after it, and the sign-out after its own question.
class SharedLoginSignIn : public SpreadsheetSignIn {
public:
    std::shared_ptr<services::Authorizer> authorizer() const override
    {
        return LoginController::instance().authorizer();
    }

    std::string signedInEmail() const override { return LoginController::instance().getSignedInEmail().value_or(""); }

    void signInSilently(Completion completion) override
    {
        LoginController::instance().signInSilentlyWithCompletion(std::move(completion));
    }

    void signOut(Completion completion) override
    {
        LoginController::instance().signOutWithCompletion(std::move(completion));
    }
};

std::shared_ptr<SpreadsheetSignIn>& installed()
{
    static base::NoDestructor<std::shared_ptr<SpreadsheetSignIn>> signIn;
    return *signIn;
}

} // namespace

std::shared_ptr<SpreadsheetSignIn> SpreadsheetSignIn::instance()
{
    if (!installed())
        installed() = std::make_shared<SharedLoginSignIn>();
    return installed();
}

void SpreadsheetSignIn::setInstance(std::shared_ptr<SpreadsheetSignIn> signIn)
{
    installed() = std::move(signIn);
}

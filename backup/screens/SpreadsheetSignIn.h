#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Status.h"

namespace services {
class Authorizer;
}

// The signed-in cloud account the spreadsheet upload works with: its authorizer and address, a
// sign-in that first tries to restore an earlier one, and the sign-out. The one used unless a
// test installs another is the app's shared LoginController. Completions run on the main thread,
// told ok when an account is signed in (or out) afterwards, else why not. Main thread.
class SpreadsheetSignIn {
public:
    using Completion = std::function<void(const base::Status&)>;

    virtual ~SpreadsheetSignIn() = default;

    // The authorizer of the signed-in account; nothing when none is signed in.
    virtual std::shared_ptr<services::Authorizer> authorizer() const = 0;
    // The signed-in account's e-mail address; empty when none is signed in.
    virtual std::string signedInEmail() const = 0;
    virtual void signInSilently(Completion completion) = 0;
    virtual void signOut(Completion completion) = 0;

    // The installed one, else the one over the platform's sign-in client.
    static std::shared_ptr<SpreadsheetSignIn> instance();
    // Installs `signIn` (nothing puts the default back).
    static void setInstance(std::shared_ptr<SpreadsheetSignIn> signIn);
};

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Status.h"
#include "platform/services/SignInClient.h"

namespace ui {
class ViewController;
}

// The one place through which the app signs an account in and out for its Drive features (the
// Drive backup, the automatic backup, the Automatic Backup Service screen and the spreadsheet
// upload). It wraps the sign-in client (SignInClient::shared()): the silent restore of an
// earlier sign-in, the interactive sign-in in the browser with the Drive per-file scope, the
// sign-out (after the user agreed) and the authorizer for the Drive client.
//
// Every request is answered exactly once, on the main queue: ok when an account is signed in
// afterwards (signed out, for the sign-out), else why not. Without a sign-in client id the
// interactive sign-in says what is missing and where to set it, and answers Unavailable. A new
// interactive sign-in takes the place of one still waiting for the browser, which is answered
// with a failure. A silent sign-in that finds no earlier sign-in shows, five seconds later,
// SignInWarningView inviting the user to sign in (at most five times until a sign-in succeeds,
// counted in "kCanShowNotSigningWarning"); that request is answered when the warning ends: with
// the result of the sign-in the user chose there, or Refused when it was closed. Only the error's plain words and
// whether an earlier sign-in is stored go to the log; never a token or an e-mail address.
//
// One shared instance. Main thread.
class LoginController {
public:
    using Completion = std::function<void(const base::Status&)>;

    static constexpr double kWarningDelaySeconds = 5;
    static constexpr std::int64_t kMaxWarnings = 5;

    static LoginController& instance();

    void signInWithCompletion(Completion completion);
    void signInSilentlyWithCompletion(Completion completion);
    // Asks first; ok once signed out, Refused when the user kept the sign-in.
    void signOutWithCompletion(Completion completion);

    bool isGoogleSignedIn() const { return static_cast<bool>(googleUser_); }
    // The signed-in account's authorizer for a Drive client; nothing when signed out.
    std::shared_ptr<services::Authorizer> authorizer() const;
    bool checkIfSignedIn() const;
    std::optional<std::string> getSignedInEmail() const;
    std::optional<std::string> getSignInDisplayName() const;

    void setViewCtrl(std::weak_ptr<ui::ViewController> viewCtrl) { viewCtrl_ = std::move(viewCtrl); }
    void setGoogleAPI() { }

    // The shared handling of both sign-ins: the signed-in user, or nothing.
    std::shared_ptr<services::SignInUser> handleSignIn(const services::SignInOutcome& outcome);

    // Shows the warning, or answers `completion` with Refused once kMaxWarnings were shown.
    void showNotSigningWarning(Completion completion);

    // Whether an interactive sign-in waits for the browser.
    bool isSigningIn() const { return signingIn_; }

    // Why no account can be signed in on this installation, in words for the user: it has no
    // cloud sign-in, and the README explains how to set one up (the setting names are for the
    // README, not the message). Empty once a sign-in client id is set.
    static std::string signInSetupProblem();

    // Forgets the user and any sign-in in flight (tests).
    void reset();

private:
    LoginController() = default;
    void signIn(Completion completion);

    std::weak_ptr<ui::ViewController> viewCtrl_;
    std::shared_ptr<services::SignInUser> googleUser_;
    bool signingIn_ = false;
    int signInSerial_ = 0; // of the latest interactive sign-in
    // Bumped by reset(): answers of requests made before it are dropped.
    int generation_ = 0;
};

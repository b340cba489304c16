#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/Authorizer.h"

namespace services {

// Why a sign-in gave no user. The numbers are the ones callers tell apart.
enum class SignInErrorCode {
    Failed = -1, // network, server or storage trouble; a wrong state; no client id
    NoPreviousSignIn = -4, // restore found no stored sign-in (or the service no longer accepts it)
    Cancelled = -5, // the user refused in the browser, or the sign-in was cancelled
};

struct SignInError {
    SignInErrorCode code = SignInErrorCode::Failed;
    std::string message; // plain words, never a token
};

// A signed-in account: its profile and the authorizer for its requests.
struct SignInUser {
    std::string email;
    std::string name;
    std::shared_ptr<OAuthAuthorizer> authorizer;
};

struct SignInOutcome {
    std::shared_ptr<SignInUser> user; // set on success
    std::optional<SignInError> error; // set on failure
};

// Account sign-in with OAuth 2.0 for installed applications: the authorization page opens in the
// system browser (UrlOpener), the answer comes back to a one-off listener on 127.0.0.1, the
// request carries a PKCE challenge and a random state that the answer must repeat. The client id
// and secret, and the service's addresses, come from ServiceSettings.
//
// The refresh token, e-mail and name are kept in "Preferences/SignIn.json" (mode 0600) so a later
// run can restore the sign-in silently; the access token stays in memory. Tokens are never logged.
//
// The "AndWait" forms block (call them from a background thread); the others run the same steps
// on a background thread and call the completion on the main queue; they require the client to
// outlive the call (shared() lives for the whole program). Any thread.
class SignInClient {
public:
    using Completion = std::function<void(SignInOutcome)>;

    static SignInClient& shared();

    SignInClient() = default;
    SignInClient(const SignInClient&) = delete;
    SignInClient& operator=(const SignInClient&) = delete;

    static constexpr const char* kDriveFileScope = "https://www.googleapis.com/auth/drive.file";

    // True when a stored sign-in exists that restore could use.
    bool hasPreviousSignIn() const;
    // The signed-in account, or none.
    std::shared_ptr<SignInUser> currentUser() const;

    // Renews the stored sign-in without the browser. NoPreviousSignIn when none is stored or the
    // service refuses it (the stored one is then deleted); Failed when the service cannot be reached.
    SignInOutcome restorePreviousSignInAndWait();
    void restorePreviousSignIn(Completion completion);

    // The interactive sign-in with `loginHint` (may be empty) and the extra `scope` besides the
    // profile and e-mail. Waits for the browser's answer at most `browserTimeout` seconds. A new
    // sign-in cancels one that still waits for the browser (it reports Cancelled): a sign-in the
    // user abandoned in the browser never stands in the way of the next. signIn() makes its sign-in
    // the pending one before it returns, so of two asked for in a row the later one stays.
    SignInOutcome signInAndWait(const std::string& loginHint, const std::string& scope = kDriveFileScope);
    void signIn(std::string loginHint, Completion completion);
    // Ends a sign-in that waits for the browser: it reports Cancelled.
    void cancelSignIn();
    void setBrowserTimeout(double seconds) { browserTimeout_ = seconds; }

    // Revokes the tokens at the service (best effort) and deletes the stored sign-in; the current
    // user is gone either way. Fails only to say that the revocation did not reach the service.
    [[nodiscard]] base::Status signOutAndWait();
    void signOut(std::function<void(base::Status)> completion);

    static std::filesystem::path tokenFile();

    // For tests: called on the own thread of every sign-in signIn() starts, first thing there, with
    // the sign-in's number: 1, 2 ... in the order signIn() was called since the hook was set. A
    // hook that blocks holds that sign-in before it does anything. Pass nothing to remove it.
    static void setSignInThreadHookForTesting(std::function<void(int number)> hook);

private:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;
    // A new cancel flag, made the pending sign-in's; the one before it is cancelled.
    CancelFlag takeOverPending();
    SignInOutcome signInAndWait(const std::string& loginHint, const std::string& scope, const CancelFlag& cancelled);
    SignInOutcome finishSignIn(const std::string& accessToken, double lifetime, const std::string& refreshToken);

    std::atomic<double> browserTimeout_ = 300;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::shared_ptr<SignInUser> user_;
    CancelFlag pending_; // the cancel flag of the sign-in waiting for the browser
};

} // namespace services

#pragma once

#include <functional>

#include "interface/VXCustomAlertView.h"

// The popup that invites a user who is not signed in to sign in for Drive backups: a title, a
// line on what signing in gives, "Sign In" and "Not Now". Main thread; made with
// std::make_shared.
class SignInWarningView : public VXCustomAlertView {
public:
    static constexpr const char* kIdentifier = "SignInWarningView";

    SignInWarningView();

    // Keeps `completion` (true: the user chose to sign in, false: closed) and opens the popup
    // over the screen on top.
    void showSignInWithCompletion(std::function<void(bool)> completion);

    static std::string titleText();
    static std::string messageText();
};

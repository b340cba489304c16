#include "backup/screens/SignInWarningView.h"

#include "platform/base/Localization.h"
#include "platform/ui/Button.h"

SignInWarningView::SignInWarningView()
{
    setAccessibilityIdentifier(kIdentifier);
    okBtn()->setTitle(base::L("Sign In"));
    cancelBtn()->setTitle(base::L("Not Now"));
}

std::string SignInWarningView::titleText()
{
    return base::L("Back Up to Drive");
}

std::string SignInWarningView::messageText()
{
    return base::L("Sign in to keep your backups on Drive, made for you every week.");
}

void SignInWarningView::showSignInWithCompletion(std::function<void(bool)> completion)
{
    alertWithTitle(titleText(), messageText(), std::move(completion));
    show();
    if (auto* parent = superview())
        parent->bringSubviewToFront(this);
}

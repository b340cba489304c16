#pragma once

#include <functional>

// Decides at launch whether to offer the newsletter sign-up, and offers it 5 seconds later.
//
// The offer comes at the fifth launch within a usage window of seven days; a window that reaches
// its seventh day starts again without offering. A user who postponed the offer ("Remind me
// later" or the close button) sees it again once the next of the three reminder dates (14, 28
// and 42 days after the install or the last update) has passed and the usage window agrees; the
// date is used up only when the offer is actually shown, so a postponed offer does come back. A
// subscribed user, or one who turned the offer off, never sees it again. Made per launch on the
// main thread.
class EmailSubscription {
public:
    static constexpr double kPopupDelaySeconds = 5;

    EmailSubscription();

    // Whether the offer may be considered at all (not subscribed, not turned off, and, when
    // postponed, a reminder date has come); when so, the usage window decides and the popup
    // follows after the delay.
    bool canShowEmailSubscriptionView();
    void showEmailRegn();
    void showEmailPopup();
    // Whether a reminder date that is not used up has passed.
    bool canShowReminder() const;
    // The usage window: counts this launch and answers whether it is the one to offer at.
    bool canShowEmailRegn();

    // Replaces how the popup is shown (tests).
    static void setPopupPresenter(std::function<void()> presenter);

private:
    // Uses up the reminder date canShowReminder() found, once the offer is really shown.
    void useUpReminder();

    bool isEmailRegd_;
    bool isDontShowAgain_;
    bool isRemindMeLater_;
};

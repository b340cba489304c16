#pragma once

// Hears the share popup's "Share" button.
class FacebookAlertViewDelegate {
public:
    virtual ~FacebookAlertViewDelegate() = default;
    virtual void didShareBtnTapped() = 0;
};

#pragma once

// Told how a mail composed with VXMailViewController ended. A message left in the outbox calls
// neither; the composer closes itself in every case.
class VXMailViewControllerDelegate {
public:
    virtual ~VXMailViewControllerDelegate() = default;
    virtual void didSendEmailSuccessfully() { }
    // Cancelled by the user, or the send failed.
    virtual void didEmailCancelled() { }
};

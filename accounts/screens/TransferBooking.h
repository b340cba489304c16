#pragma once

#include <memory>
#include <string>

#include "platform/base/Status.h"
#include "platform/ui/BackgroundSave.h"

#include "accounts/TransferDraft.h"

// What a transfer form shows of the booking its TransferBooking runs.
class TransferBookingForm {
public:
    virtual ~TransferBookingForm() = default;
    // While the booking is under way the form takes no input, and says so where it can.
    virtual void showSaving(bool saving) = 0;
    // Why the transfer was not booked: words the booking gave (an account another program
    // deleted, named), or those of the failure's kind.
    virtual void showMessage(const std::string& message) = 0;
    virtual void showFailure(const base::Status& failure) = 0;
    // The transfer is booked: the form goes.
    virtual void transferBooked() = 0;
};

// The booking of a transfer form's draft, for the sheet (AccountTransferView) and the full-screen
// form (AccountTransferViewCtrl) alike: one at a time, committed and flushed on a worker, the
// form saying it is saving until the answer. Not booked, the form says why and keeps what was
// typed. Main thread.
class TransferBooking {
public:
    bool isSaving() const { return save_.isSaving(); }

    // Books `draft` (which its refusal() let through) and answers `form`, when it is still there;
    // `formName` names it in the log's line of a failure. False, starting nothing, while a booking
    // is under way.
    bool start(const TransferDraft& draft, std::weak_ptr<TransferBookingForm> form, std::string formName);

private:
    ui::BackgroundSave save_;
};

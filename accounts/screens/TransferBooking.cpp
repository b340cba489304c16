#include "accounts/screens/TransferBooking.h"

#include <utility>

#include "platform/base/Log.h"

namespace {

void answer(TransferBookingForm& form, const TransferDraft::Booking& booked, const std::string& formName)
{
    form.showSaving(false);
    if (!booked.status) {
        base::log(formName + " -> the transfer was not saved: " + booked.status.message());
        if (booked.words.empty())
            form.showFailure(booked.status);
        else
            form.showMessage(booked.words);
        return;
    }
    base::trace("Account transfer booked");
    form.transferBooked();
}

} // namespace

bool TransferBooking::start(const TransferDraft& draft, std::weak_ptr<TransferBookingForm> form, std::string formName)
{
    const bool started = save_.start<TransferDraft::Booking>([draft] { return draft.book(); },
        [form, formName = std::move(formName)](TransferDraft::Booking booked) {
            if (auto shown = form.lock())
                answer(*shown, booked, formName);
        });
    if (!started)
        return false;
    if (auto shown = form.lock())
        shown->showSaving(true);
    base::trace("Account transfer saving");
    return true;
}

#include "recurring/detail/CatchUp.h"

#include "recurring/detail/RecurringSave.h"

namespace recurring::detail {

std::optional<RecurringSeries> seriesOf(const data::Object& recurring, const char* lastKey)
{
    auto anchor = recurring.valueForKey("startDate").isNull() ? recurring.date(lastKey) : recurring.date("startDate");
    return RecurringSeries::make(anchor, recurring.text("recurringType"));
}

bool catchUp(const std::shared_ptr<data::Object>& recurring, const CatchUpSteps& steps)
{
    auto context = recurring ? recurring->context() : nullptr;
    if (!context)
        return true;
    bool first = true;
    std::optional<BookingWindow> window;
    return bookInSlices(context, [&] {
        SliceOutcome outcome;
        if (recurring->isDeleted())
            return outcome;
        bool changed = false;
        if (first) {
            first = false;
            window = steps.prepare(changed);
        }
        auto series = window ? seriesOf(*recurring, steps.lastKey) : std::nullopt;
        if (series) {
            auto next = series->firstAfter(recurring->date(steps.lastKey));
            std::optional<base::Date> last;
            bool ended = false;
            int booked = 0;
            while (window->admits(next.date) && booked < kOccurrencesPerSave) {
                if (!steps.book(next.date)) {
                    ended = true;
                    changed = true;
                    break;
                }
                last = next.date;
                ++booked;
                next = { next.index + 1, series->occurrence(next.index + 1) };
            }
            if (last && !recurring->isDeleted()) {
                recurring->setValue(steps.lastKey, *last);
                changed = true;
            }
            outcome.more = !ended && window->admits(next.date);
        }
        if (!changed)
            return outcome;
        outcome.saved = saveOrRollBack(context, steps.what).isOk();
        if (steps.afterSave)
            steps.afterSave(outcome.saved);
        return outcome;
    });
}

} // namespace recurring::detail

#include "recurring/detail/CatchUp.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/data/Context.h"
#include "recurring/detail/RecurringSave.h"

namespace recurring::detail {

namespace {

    enum class Claim {
        Held, // the write lock is ours and the template's values are the stored ones
        Gone, // another writer deleted the template
        Failed, // the store could not be written (its lock, the disk)
    };

    // Sets the object's value to the stored one when they differ.
    void takeStored(data::Object& object, const std::string& key, const data::Value& stored)
    {
        if (object.valueForKey(key) != stored)
            object.setValue(key, stored);
    }

    // Inserts the claim (the insert opens the write transaction, BEGIN IMMEDIATE, unless this
    // context has one open already), points it at the template and reads through it what the
    // file holds now: the template's last booked date and expired flag, and its accounts'
    // totals. Those become the objects' values. The claim is deleted again by the caller before
    // the save, so the file never keeps one.
    Claim claim(data::Context& context, const std::shared_ptr<data::Object>& recurring, const CatchUpSteps& steps,
        std::shared_ptr<data::Object>& claimRow)
    {
        claimRow = context.insertNewObject("RecurringClaim");
        if (!claimRow)
            return Claim::Failed;
        claimRow->setValue(steps.claimKey, recurring);
        const std::string prefix = std::string(steps.claimKey) + ".";
        std::vector<data::FetchProperty> properties { { prefix + steps.lastKey }, { prefix + "expired" },
            { prefix + "recurringType" } };
        for (const char* account : steps.accountKeys) {
            properties.push_back({ prefix + account + ".totalIncome" });
            properties.push_back({ prefix + account + ".totalExpense" });
        }
        data::FetchRequest request { "RecurringClaim" };
        request.setPredicate(data::Predicate::format(std::string(steps.claimKey) + " = %@", { recurring }));
        request.setPropertiesToFetch(std::move(properties));
        base::Status error;
        auto rows = context.executeDictionaryFetchEx(request, error);
        if (!error.isOk() || rows.size() != 1) {
            base::log("Could not read back a recurring template under the write lock: " + error.message());
            return Claim::Failed;
        }
        auto& stored = rows.front();
        if (stored[prefix + "recurringType"].isNull())
            return Claim::Gone;
        takeStored(*recurring, steps.lastKey, stored[prefix + steps.lastKey]);
        takeStored(*recurring, "expired", stored[prefix + "expired"]);
        for (const char* key : steps.accountKeys) {
            auto account = recurring->object(key);
            if (!account)
                continue;
            takeStored(*account, "totalIncome", stored[prefix + key + ".totalIncome"]);
            takeStored(*account, "totalExpense", stored[prefix + key + ".totalExpense"]);
        }
        return Claim::Held;
    }

} // namespace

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
        // What this context last saw is due is claimed; another writer may have booked it since.
        if (series && window->admits(series->firstAfter(recurring->date(steps.lastKey)).date)) {
            std::shared_ptr<data::Object> claimRow;
            switch (claim(*context, recurring, steps, claimRow)) {
            case Claim::Held:
                break;
            case Claim::Gone:
                context->rollback();
                return outcome;
            case Claim::Failed:
                base::log(std::string("Could not claim ") + steps.what + "; the store could not be written");
                context->rollback();
                outcome.saved = false;
                return outcome;
            }
            auto next = series->firstAfter(recurring->date(steps.lastKey));
            std::optional<base::Date> last;
            bool ended = false;
            int booked = 0;
            while (window->admits(next.date) && booked < kOccurrencesPerSave) {
                auto booking = steps.book(next.date);
                if (booking == Booking::Failed) {
                    base::log(std::string("Could not book ") + steps.what + "; the run was undone");
                    context->rollback();
                    outcome.saved = false;
                    if (steps.afterSave)
                        steps.afterSave(false);
                    return outcome;
                }
                if (booking == Booking::SeriesEnded) {
                    ended = true;
                    break;
                }
                last = next.date;
                ++booked;
                next = { next.index + 1, series->occurrence(next.index + 1) };
            }
            if (last && !recurring->isDeleted())
                recurring->setValue(steps.lastKey, *last);
            context->deleteObject(claimRow);
            changed = true;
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

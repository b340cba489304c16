#include "recurring/detail/CatchUp.h"

#include <chrono>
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

    // Where one job stands in the catch-up.
    struct Progress {
        bool prepared = false;
        std::optional<BookingWindow> window;
        std::optional<RecurringSeries> series;
    };

    // One save's worth of bookings over the jobs, from `current` on.
    class Run {
    public:
        Run(data::Context& context, const std::vector<CatchUpJob>& jobs, std::vector<Progress>& progress,
            std::size_t& current)
            : context_(context)
            , jobs_(jobs)
            , progress_(progress)
            , current_(current)
        {
        }

        SliceOutcome operator()();

    private:
        enum class JobResult { Finished, BudgetUsed, Failed };
        JobResult bookJob(const CatchUpJob& job, Progress& progress);
        void finish(const base::Status& saved);

        data::Context& context_;
        const std::vector<CatchUpJob>& jobs_;
        std::vector<Progress>& progress_;
        std::size_t& current_;
        // Whether this save has booked its share: its number of occurrences, or its time once
        // it has booked one.
        bool spent() const
        {
            return budget_ <= 0 || (budget_ < kOccurrencesPerSave && std::chrono::steady_clock::now() >= deadline_);
        }

        int budget_ = kOccurrencesPerSave;
        const std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + kBookingTimePerSave;
        bool changed_ = false;
        std::vector<const CatchUpJob*> touched_;
    };

    Run::JobResult Run::bookJob(const CatchUpJob& job, Progress& progress)
    {
        const auto& recurring = job.recurring;
        const auto& steps = job.steps;
        if (recurring->isDeleted())
            return JobResult::Finished;
        if (!progress.prepared) {
            progress.prepared = true;
            bool changed = false;
            progress.window = steps.prepare(changed);
            changed_ = changed_ || changed;
            if (changed)
                touched_.push_back(&job);
            if (progress.window)
                progress.series = seriesOf(*recurring, steps.lastKey);
        }
        if (!progress.series)
            return JobResult::Finished;
        const auto& window = *progress.window;
        const auto& series = *progress.series;
        // What this context last saw is due is claimed; another writer may have booked it since.
        if (!window.admits(series.firstAfter(recurring->date(steps.lastKey)).date))
            return JobResult::Finished;
        std::shared_ptr<data::Object> claimRow;
        auto claimed = claim(context_, recurring, steps, claimRow);
        changed_ = true; // the claim opened the write transaction: the save ends it
        switch (claimed) {
        case Claim::Held:
            break;
        case Claim::Gone:
            // Another writer deleted the template: nothing more to book for it.
            context_.deleteObject(claimRow);
            return JobResult::Finished;
        case Claim::Failed:
            base::log(std::string("Could not claim ") + steps.what + "; the store could not be written");
            return JobResult::Failed;
        }
        touched_.push_back(&job);
        auto next = series.firstAfter(recurring->date(steps.lastKey));
        std::optional<base::Date> last;
        bool ended = false;
        while (window.admits(next.date) && !spent()) {
            auto booking = steps.book(next.date);
            if (booking == Booking::Failed) {
                base::log(std::string("Could not book ") + steps.what + "; the run was undone");
                return JobResult::Failed;
            }
            if (booking == Booking::SeriesEnded) {
                ended = true;
                break;
            }
            last = next.date;
            --budget_;
            next = { next.index + 1, series.occurrence(next.index + 1) };
        }
        if (last && !recurring->isDeleted())
            recurring->setValue(steps.lastKey, *last);
        context_.deleteObject(claimRow);
        if (!ended && window.admits(next.date))
            return JobResult::BudgetUsed;
        return JobResult::Finished;
    }

    void Run::finish(const base::Status& saved)
    {
        for (const auto* job : touched_) {
            if (job->steps.afterSave)
                job->steps.afterSave(saved);
        }
    }

    SliceOutcome Run::operator()()
    {
        SliceOutcome outcome;
        while (current_ < jobs_.size()) {
            auto result = bookJob(jobs_[current_], progress_[current_]);
            if (result == JobResult::Failed) {
                context_.rollback();
                finish(base::Status::other(std::string("booking ") + jobs_[current_].steps.what + " failed"));
                outcome.saved = false;
                return outcome;
            }
            if (result == JobResult::BudgetUsed)
                break;
            ++current_;
            if (spent())
                break;
        }
        outcome.more = current_ < jobs_.size();
        if (!changed_)
            return outcome;
        auto context = context_.shared_from_this();
        const auto saved = saveOrRollBack(context, jobs_.front().steps.what);
        outcome.saved = saved.isOk();
        finish(saved);
        return outcome;
    }

} // namespace

std::optional<RecurringSeries> seriesOf(const data::Object& recurring, const char* lastKey)
{
    auto anchor = recurring.valueForKey("startDate").isNull() ? recurring.date(lastKey) : recurring.date("startDate");
    return RecurringSeries::make(
        anchor, RepeatType::fromText(recurring.text("recurringType")).value_or(RepeatType::None));
}

bool catchUp(const std::vector<CatchUpJob>& jobs)
{
    // Jobs of one context are booked together; a template without a context books nothing.
    std::size_t start = 0;
    while (start < jobs.size()) {
        auto context = jobs[start].recurring ? jobs[start].recurring->context() : nullptr;
        std::size_t end = start + 1;
        while (end < jobs.size() && jobs[end].recurring && jobs[end].recurring->context() == context)
            ++end;
        if (context) {
            std::vector<CatchUpJob> run(jobs.begin() + static_cast<long>(start), jobs.begin() + static_cast<long>(end));
            std::vector<Progress> progress(run.size());
            std::size_t current = 0;
            if (!bookInSlices(context, [&] { return Run(*context, run, progress, current)(); }))
                return false;
        }
        start = end;
    }
    return true;
}

} // namespace recurring::detail

#include "history/DashboardPanelReader.h"

#include <cstdint>
#include <utility>

#include "platform/base/Dispatch.h"

#include "history/AccountControl.h"
#include "store/StoreEvents.h"

namespace {

// Main thread only: set by tests before they ask.
DashboardPanelReader::Source& testSource()
{
    static DashboardPanelReader::Source source;
    return source;
}

} // namespace

// Main thread only, like the reader; the read in flight holds it too.
struct DashboardPanelReader::State {
    Answer answer;
    bool running = false;
    Question reading; // while running
    std::uint64_t savesBeforeReading = 0; // StoreEvents::announcedSaves() as the read started
    std::optional<Question> waiting; // the latest question asked while a read ran
};

DashboardPanelReader::DashboardPanelReader(Answer answer)
    : state_(std::make_shared<State>())
{
    state_->answer = std::move(answer);
}

DashboardPanelReader::~DashboardPanelReader()
{
    // A read in flight ends without an answer.
    if (state_) {
        state_->answer = nullptr;
        state_->waiting.reset();
    }
}

DashboardPanelReader::DashboardPanelReader(DashboardPanelReader&&) noexcept = default;

DashboardPanelReader& DashboardPanelReader::operator=(DashboardPanelReader&& other) noexcept
{
    if (this != &other) {
        if (state_) {
            state_->answer = nullptr;
            state_->waiting.reset();
        }
        state_ = std::move(other.state_);
    }
    return *this;
}

void DashboardPanelReader::read(Question question)
{
    if (!state_)
        return;
    if (state_->running) {
        // The read that runs answers it, unless the store changed since it started.
        if (question == state_->reading && StoreEvents::announcedSaves() == state_->savesBeforeReading)
            state_->waiting.reset();
        else
            state_->waiting = std::move(question);
        return;
    }
    start(state_, std::move(question));
}

bool DashboardPanelReader::isReading() const
{
    return state_ && state_->running;
}

void DashboardPanelReader::start(const std::shared_ptr<State>& state, Question question)
{
    state->running = true;
    state->reading = question;
    state->savesBeforeReading = StoreEvents::announcedSaves();
    Source source = testSource() ? testSource() : Source(&DashboardPanelReader::listsOf);
    base::Dispatch::globalThenMain([state, source = std::move(source), question = std::move(question)] {
        auto lists = std::make_shared<Lists>(source(question));
        return [state, question, lists] {
            state->running = false;
            // A later question's answer is the one to show: read it, and drop this one.
            if (state->waiting) {
                auto next = std::move(*state->waiting);
                state->waiting.reset();
                start(state, std::move(next));
                return;
            }
            if (state->answer)
                state->answer(question, std::move(*lists));
        };
    });
}

DashboardPanelReader::Lists DashboardPanelReader::listsOf(const Question& question)
{
    if (!question.account || question.account->isDeleted())
        return {};
    AccountControl control;
    return { control.getTopCategoryList(question.account, question.date, question.filterType),
        control.getTopExpenseList(question.account, question.date, question.filterType) };
}

void DashboardPanelReader::setSourceForTesting(Source source)
{
    testSource() = std::move(source);
}

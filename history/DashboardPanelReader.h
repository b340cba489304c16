#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Date.h"

#include "store/HomeViewData.h"
#include "store/PurseAppModel.h"

// Reads the dashboard panel's two lists (the top categories and the top expenses of one account
// and period, AccountControl's) off the main thread, and hands the answer to the main thread.
// While a read runs, the questions asked meanwhile wait as one: only the latest is read, once the
// running read ends, and only the answer to the latest question asked is handed over; the
// question being read, asked again before the store announced any change, is not read twice. Another
// program that commits without pause announces changes faster than a long period is read; each
// is then read once, not once per change. The reads go through the store's context on a
// background thread, as the app's other background reads do; the main thread never waits for
// one. The driver of a test waits for a read as for any work awaited on the main queue.
//
// Made, asked and destroyed on the main thread. Holds the account of a question until it is read.
class DashboardPanelReader {
public:
    struct Question {
        std::shared_ptr<AccountRecord> account; // none, or deleted: both lists are empty
        base::Date date;
        int filterType = 1; // a period kind of AccountControl

        friend bool operator==(const Question&, const Question&) = default;
    };
    struct Lists {
        std::vector<HomeViewData> categories; // AccountControl::getTopCategoryList
        std::vector<HomeViewData> expenses; // AccountControl::getTopExpenseList
    };
    using Answer = std::function<void(const Question&, Lists)>;
    // What reads a question's lists, on a background thread.
    using Source = std::function<Lists(const Question&)>;

    DashboardPanelReader() = default;
    // `answer` takes, on the main thread, the latest question asked and its lists, once they are read.
    explicit DashboardPanelReader(Answer answer);
    ~DashboardPanelReader();
    DashboardPanelReader(DashboardPanelReader&&) noexcept;
    DashboardPanelReader& operator=(DashboardPanelReader&&) noexcept;
    DashboardPanelReader(const DashboardPanelReader&) = delete;
    DashboardPanelReader& operator=(const DashboardPanelReader&) = delete;

    // Reads the lists of `question` on a background thread, now, or after the read that runs.
    void read(Question question);
    // Whether a read runs or waits.
    bool isReading() const;

    // The lists of a question as the store holds them now. Any thread.
    static Lists listsOf(const Question& question);
    // Replaces what reads the lists, for the reads started from now on; an empty one restores
    // listsOf(). Tests only, on the main thread.
    static void setSourceForTesting(Source source);

private:
    struct State;
    static void start(const std::shared_ptr<State>& state, Question question);

    std::shared_ptr<State> state_;
};

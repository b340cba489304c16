// The window keeps drawing while a large export runs: the export works away from the main thread,
// so each frame costs what drawing costs.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include <gtest/gtest.h>

#include "ExportScreensTestSupport.h"

namespace {

using exporttest::ExportScreenTest;
using Clock = std::chrono::steady_clock;

// Processor time in milliseconds: of the calling thread, or of the whole process. A busy
// machine stretches a frame's wall time, never the work the frame itself does.
double cpuMilliseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class Stopwatch {
public:
    double wallMilliseconds() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }
    // The work of the calling thread since the watch started.
    double ownMilliseconds() const { return cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - ownStart_; }
    // The work of the process's other threads since the watch started (the watch's thread aside).
    double othersMilliseconds() const
    {
        return cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart_ - ownMilliseconds();
    }

private:
    Clock::time_point start_ = Clock::now();
    double ownStart_ = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    double processStart_ = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
};

} // namespace

TEST_F(ExportScreenTest, WindowKeepsDrawingWhileAHundredThousandRowsExport)
{
    constexpr int kRows = 100'000;
    // This month's rows of the default account, incomes and expenses in turn (the clock stands at
    // 15 January 2026, 12:00 UTC).
    double start = storetest::at(2026, 1, 1).timeIntervalSince1970();
    double step = (storetest::at(2026, 1, 15, 11).timeIntervalSince1970() - start) / kRows;
    for (int i = 0; i < kRows; ++i) {
        auto row = context->insertNewObject(i % 2 ? "Income" : "Expense");
        row->setValue("amount", base::Decimal(std::int64_t(i % 97 + 1)));
        row->setValue("category", "Food");
        row->setValue("date", base::Date(start + step * i));
        row->setValue("account", home);
        if (i % 5000 == 4999) {
            ASSERT_TRUE(context->save().isOk());
        }
    }
    ASSERT_TRUE(context->save().isOk());

    auto popup = openPopup();
    // What a frame costs with nothing else running, to compare with.
    std::vector<double> idle;
    for (int frame = 0; frame < 20; ++frame) {
        Stopwatch frameTime;
        driver.advance(1.0 / 60);
        auto picture = driver.render();
        idle.push_back(frameTime.ownMilliseconds());
    }
    std::sort(idle.begin(), idle.end());

    // Frames are timed by the work the main thread does for them, and the export by the work of
    // the other threads meanwhile, so that a busy machine makes no frame look as though it did
    // the export's work.
    Stopwatch exportTime;
    tap("EmailTransactionView.send");
    std::vector<double> frames;
    while (popup->isExporting() && exportTime.wallMilliseconds() < 300'000) {
        Stopwatch frameTime;
        driver.advance(1.0 / 60); // the spinner turns
        auto picture = driver.render();
        frames.push_back(frameTime.ownMilliseconds());
    }
    double exportWallMs = exportTime.wallMilliseconds();
    double exportMs = exportTime.othersMilliseconds();
    ASSERT_FALSE(popup->isExporting()) << "the export did not end";
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("Email CSV")) << "the export is done and its composer opens";

    ASSERT_FALSE(frames.empty());
    std::sort(frames.begin(), frames.end());
    double median = frames[frames.size() / 2];
    double p95 = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    double longest = frames.back();
    std::cout << "export of " << kRows << " rows: " << exportWallMs << " ms, " << exportMs
              << " ms of work off the main thread; " << frames.size() << " frames drawn meanwhile, median " << median
              << " ms, 95th percentile " << p95 << " ms, longest " << longest
              << " ms; with nothing running a frame takes " << idle[idle.size() / 2] << " ms (median)\n";
    RecordProperty("exportMs", std::to_string(exportWallMs));
    RecordProperty("exportOwnMs", std::to_string(exportMs));
    RecordProperty("frameMedianMs", std::to_string(median));
    RecordProperty("frameLongestMs", std::to_string(longest));
    RecordProperty("idleFrameMedianMs", std::to_string(idle[idle.size() / 2]));
    // Drawing went on through the export; an export on the main thread would have drawn one frame
    // doing the whole export's work instead, with next to no work left to other threads.
    EXPECT_GE(double(frames.size()), exportMs / (longest * 2)) << "frames stalled while the export ran";
    EXPECT_LT(longest, exportMs / 4) << "one frame did a large part of the export's work";
}

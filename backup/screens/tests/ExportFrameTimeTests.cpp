// The window keeps drawing while a large export runs: the export works away from the main thread,
// so each frame costs what drawing costs.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>

#include <gtest/gtest.h>

#include "ExportScreensTestSupport.h"

namespace {

using exporttest::ExportScreenTest;
using Clock = std::chrono::steady_clock;

// Milliseconds the calling thread has waited for a processor while it was ready to run (the
// kernel's scheduler statistics); 0 where the kernel keeps none.
double millisecondsWaitedForAProcessor()
{
    std::ifstream in("/proc/thread-self/schedstat");
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    if (!(in >> running >> waiting))
        return 0;
    return double(waiting) / 1e6;
}

// Time on the calling thread since it started, less what the thread waited for a processor
// meanwhile: a busy machine holds a frame up, which is not the frame waiting for the export.
class Stopwatch {
public:
    double wallMilliseconds() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }
    double ownMilliseconds() const { return wallMilliseconds() - (millisecondsWaitedForAProcessor() - waited_); }

private:
    Clock::time_point start_ = Clock::now();
    double waited_ = millisecondsWaitedForAProcessor();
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

    // Frames and the export are timed on the main thread without what it waited for a processor,
    // so that a busy machine makes no frame look as though it waited for the export.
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
    double exportMs = exportTime.ownMilliseconds();
    ASSERT_FALSE(popup->isExporting()) << "the export did not end";
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("Email CSV")) << "the export is done and its composer opens";

    ASSERT_FALSE(frames.empty());
    std::sort(frames.begin(), frames.end());
    double median = frames[frames.size() / 2];
    double p95 = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    double longest = frames.back();
    std::cout << "export of " << kRows << " rows: " << exportWallMs << " ms, " << exportMs
              << " ms of them not waiting for a processor; " << frames.size() << " frames drawn meanwhile, median "
              << median << " ms, 95th percentile " << p95 << " ms, longest " << longest
              << " ms; with nothing running a frame takes " << idle[idle.size() / 2] << " ms (median)\n";
    RecordProperty("exportMs", std::to_string(exportWallMs));
    RecordProperty("exportOwnMs", std::to_string(exportMs));
    RecordProperty("frameMedianMs", std::to_string(median));
    RecordProperty("frameLongestMs", std::to_string(longest));
    RecordProperty("idleFrameMedianMs", std::to_string(idle[idle.size() / 2]));
    // Drawing went on through the export; an export on the main thread would have drawn one frame
    // after the whole export instead.
    EXPECT_GE(double(frames.size()), exportMs / (longest * 2)) << "frames stalled while the export ran";
    EXPECT_LT(longest, exportMs / 4) << "one frame waited for a large part of the export";
}

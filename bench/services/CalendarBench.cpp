// One reminder saved into the calendar file at its bounds, as the add screen saves one:
// - into a file of IcsEventStore::kMaxEvents events of the app's usual size (a category as the
//   title, a short note, an alarm), in a zone with its definition in the file;
// - into a file filled up to IcsEventStore::kMaxFileBytes with events of the longest notes.
// Each save replaces the event it saved before, so the file stays at its bound. Beside each, the
// same bytes written whole through AtomicFile (temporary file, flush, rename), which every save
// costs at the least. Peak memory is the process's; run one benchmark at a time to read it
// (--benchmark_filter), e.g. under /usr/bin/time -v.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/services/IcsEventStore.h"

#include "bench/BenchFailure.h"

namespace {

constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC

std::string bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

services::CalendarEvent reminder(std::string notes)
{
    services::CalendarEvent event;
    event.title = "Groceries";
    event.notes = std::move(notes);
    event.startDate = base::Date(kNow + 86400);
    event.endDate = event.startDate;
    event.alarmOffset = -600;
    return event;
}

// A home of its own with a calendar the store wrote for `event`, its one event copied `copies`
// times under UIDs of their own, as if saved one by one; with kRoomForOne, as many times as leave
// room for one more within the byte bound.
constexpr std::size_t kRoomForOne = 0;

// The calendar's bound of a text as the app sets it: its store's bound of a text (64 KiB) with
// room for what it adds to one.
constexpr std::size_t kAppsTextBound = 64 * 1024 + 1024;

class CalendarHome {
public:
    CalendarHome(const services::CalendarEvent& event, std::size_t copies)
        : path_(std::filesystem::temp_directory_path() / ("tallibo-calendar-bench-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        setenv("TALLIBO_HOME", path_.c_str(), 1);
        services::IcsEventStore::setMaxTextBytes(kAppsTextBound);
        base::Calendar::setDeviceTimeZone("Europe/Berlin");
        base::Clock::set(base::Date(kNow));
        store.requestAccess({});
        base::Dispatch::main().runUntilIdle();
        auto first = event;
        if (!store.saveEvent(first, services::EventSpan::ThisEvent))
            std::abort();
        auto written = bytesOf(services::IcsEventStore::calendarFile());
        auto begin = written.find("BEGIN:VEVENT");
        auto end = written.find("END:VEVENT\r\n", begin) + 12;
        auto block = written.substr(begin, end - begin);
        if (copies == kRoomForOne)
            copies = (services::IcsEventStore::kMaxFileBytes - (written.size() - block.size())) / block.size() - 1;
        std::string all;
        all.reserve(block.size() * copies);
        for (std::size_t i = 0; i < copies; ++i) {
            auto copy = block;
            copy.replace(copy.find(first.identifier), first.identifier.size(), "copy-" + std::to_string(i));
            all += copy;
        }
        if (!base::AtomicFile::write(
                services::IcsEventStore::calendarFile(), written.substr(0, begin) + all + written.substr(end)))
            std::abort();
    }
    ~CalendarHome() { std::filesystem::remove_all(path_); }

    services::IcsEventStore store;

private:
    std::filesystem::path path_;
};

void report(benchmark::State& state)
{
    auto file = bytesOf(services::IcsEventStore::calendarFile());
    std::size_t events = 0;
    for (auto at = file.find("BEGIN:VEVENT"); at != std::string::npos; at = file.find("BEGIN:VEVENT", at + 1))
        ++events;
    state.counters["file_bytes"] = double(file.size());
    state.counters["events"] = double(events);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}

// Saves `event` (as the same event each time) into a calendar at its bound.
void saveAtTheBound(benchmark::State& state, const services::CalendarEvent& event, std::size_t copies)
{
    CalendarHome home(event, copies);
    auto saved = event;
    saved.identifier = "bench-reminder";
    for (auto _ : state) {
        if (!home.store.saveEvent(saved, services::EventSpan::ThisEvent)) {
            bench::skipFor(state, "the calendar refused the save");
            return;
        }
    }
    report(state);
}

// The same file's bytes written whole, as every save writes them.
void writeTheSameBytes(benchmark::State& state, const services::CalendarEvent& event, std::size_t copies)
{
    CalendarHome home(event, copies);
    auto bytes = bytesOf(services::IcsEventStore::calendarFile());
    auto target = services::IcsEventStore::calendarFile().parent_path() / "plain.ics";
    for (auto _ : state) {
        if (!base::AtomicFile::write(target, bytes))
            std::abort();
    }
    report(state);
}

const services::CalendarEvent kUsual = reminder("weekly shop- by Tallibo");
const services::CalendarEvent kLongest = reminder(std::string(kAppsTextBound, 'n'));

void BM_SaveAtTheEventBound(benchmark::State& state)
{
    saveAtTheBound(state, kUsual, services::IcsEventStore::kMaxEvents - 1);
}
void BM_PlainWriteAtTheEventBound(benchmark::State& state)
{
    writeTheSameBytes(state, kUsual, services::IcsEventStore::kMaxEvents);
}
void BM_SaveAtTheByteBound(benchmark::State& state)
{
    saveAtTheBound(state, kLongest, kRoomForOne);
}
void BM_PlainWriteAtTheByteBound(benchmark::State& state)
{
    writeTheSameBytes(state, kLongest, kRoomForOne);
}

BENCHMARK(BM_SaveAtTheEventBound)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainWriteAtTheEventBound)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveAtTheByteBound)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainWriteAtTheByteBound)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

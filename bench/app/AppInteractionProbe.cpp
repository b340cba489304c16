// Times how a running program answers one action of a user, from outside it, on the X server it
// draws on: real input through XTest (clicks, drags, keys at points of the phone's 375 × 667
// points, scaled to the window), the window's damage through the DAMAGE extension, and the
// program's CPU from the scheduler's figures of its threads (/proc/PID/task/*/schedstat), and its
// page faults (/proc/PID/stat). With --counts, the program's own drawing counters (ui::DrawCounts:
// the views it drew, the pictures of layered views it made whole and the frame pixels it drew)
// are read from its memory (/proc/PID/mem) before the input and after the quiet time: COUNTS is
// where they lie in the program's file, as `nm` gives the address of the symbol, which the
// program's first mapping of that file moves.
//
//   app-interaction-probe --pid PID --log FILE [--runs N] [--quiet-ms MS] [--counts COUNTS]
//       [--setup STEPS] --action STEPS [--expect REGEX] --reset STEPS [--reset-expect REGEX]
//
// STEPS are steps separated by ';':
//   click X Y                 a left click (press and release back to back) at the point X,Y
//   drag X1 Y1 X2 Y2 N        a press at 1, N moves 16 ms apart to 2, the release
//   key NAME                  a key's press and release (an X keysym name: Escape, Return, 1)
// The setup runs once, untimed. Then one untimed warm-up of the action and its reset, then N (7)
// runs of the action followed by its reset. Of each, the last step is timed (every step before it
// is given its time to settle, untimed): from its input (the press) to the first damage of the
// window, and to the settled frame, the last damage before MS (300) ms without any; the CPU the
// program's threads spent from the input to that last damage, and in the quiet time after it;
// the minor page faults of the program from the input to the end of that quiet time.
// Each timed step waits first for MS ms without damage. With --expect the program's log FILE
// must gain a line matching REGEX during the step, which tells a run that did what it should from
// one whose click missed. One line per timed step:
//   step=action|reset run=N first_ms settled_ms cpu_ms idle_cpu_ms faults rects views pictures pixels
//   logged timed_out
// (rects: the damage rectangles the server reported; views, pictures and pixels are - without
// --counts)
// (first_ms and settled_ms are -1 when no damage came within three seconds; logged is 1, 0, or -
// when nothing was expected). CPU of threads that ended during a step is not counted.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace {

using Clock = std::chrono::steady_clock;

// The phone's size in points, which the steps' points are given in.
constexpr double kPointsWide = 375;
constexpr double kPointsHigh = 667;
constexpr auto kWindowLimit = std::chrono::seconds(30);
// A step that brings no damage in this time did nothing to the window.
constexpr auto kNoDamageLimit = std::chrono::seconds(3);
// A step whose damage never stops (an endless animation) is cut off here.
constexpr auto kSettleLimit = std::chrono::seconds(15);
// The longest wait for quiet before a step.
constexpr auto kQuietLimit = std::chrono::seconds(5);
constexpr auto kDragInterval = std::chrono::milliseconds(16);

[[noreturn]] void die(const std::string& message)
{
    std::fprintf(stderr, "app-interaction-probe: %s\n", message.c_str());
    std::exit(2);
}

struct Step {
    enum class Kind { Click, Drag, Key } kind = Kind::Click;
    double x = 0, y = 0, toX = 0, toY = 0; // points of the phone
    int moves = 0;
    std::string key;
};

std::vector<Step> parseSteps(const std::string& text)
{
    std::vector<Step> steps;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ';')) {
        std::stringstream words(item);
        std::string verb;
        if (!(words >> verb))
            continue;
        Step step;
        bool complete = false;
        if (verb == "click") {
            complete = bool(words >> step.x >> step.y);
        } else if (verb == "drag") {
            step.kind = Step::Kind::Drag;
            complete = bool(words >> step.x >> step.y >> step.toX >> step.toY >> step.moves) && step.moves > 0;
        } else if (verb == "key") {
            step.kind = Step::Kind::Key;
            complete = bool(words >> step.key);
        }
        if (!complete)
            die("cannot read the step \"" + item + "\"");
        steps.push_back(step);
    }
    return steps;
}

struct Options {
    pid_t pid = 0;
    std::string log;
    int runs = 7;
    std::chrono::milliseconds quiet { 300 };
    std::optional<std::uint64_t> counts; // the address of ui::DrawCounts in the program's file
    std::vector<Step> setup, action, reset;
    std::optional<std::regex> expect, resetExpect;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (i + 1 >= argc)
            die(argument + " needs a value");
        std::string value = argv[++i];
        if (argument == "--pid")
            options.pid = pid_t(std::atoi(value.c_str()));
        else if (argument == "--log")
            options.log = value;
        else if (argument == "--runs")
            options.runs = std::atoi(value.c_str());
        else if (argument == "--quiet-ms")
            options.quiet = std::chrono::milliseconds(std::atoi(value.c_str()));
        else if (argument == "--counts")
            options.counts = std::stoull(value, nullptr, 16);
        else if (argument == "--setup")
            options.setup = parseSteps(value);
        else if (argument == "--action")
            options.action = parseSteps(value);
        else if (argument == "--reset")
            options.reset = parseSteps(value);
        else if (argument == "--expect")
            options.expect = std::regex(value);
        else if (argument == "--reset-expect")
            options.resetExpect = std::regex(value);
        else
            die("unknown argument " + argument);
    }
    if (options.pid <= 0 || options.log.empty() || options.action.empty() || options.reset.empty() || options.runs < 1)
        die("usage: app-interaction-probe --pid PID --log FILE [--runs N] [--quiet-ms MS] [--counts COUNTS] "
            "[--setup STEPS] --action STEPS [--expect REGEX] --reset STEPS [--reset-expect REGEX]");
    return options;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The CPU time the program's live threads have run, in milliseconds.
double threadsCpuMilliseconds(pid_t pid)
{
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        die("cannot read " + tasks + "; has the program ended?");
    double nanoseconds = 0;
    while (auto* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long running = 0;
        if (schedstat >> running)
            nanoseconds += double(running);
    }
    closedir(folder);
    return nanoseconds / 1e6;
}

// The minor page faults the program has taken so far (its threads', ended ones included): pages
// it touched for the first time, or again after handing them back.
long minorFaults(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the name, which may hold spaces, in parentheses: the state is the 3rd, minflt the 10th.
    auto end = text.rfind(')');
    if (end == std::string::npos)
        die("cannot read /proc/" + std::to_string(pid) + "/stat; has the program ended?");
    std::istringstream fields(text.substr(end + 1));
    std::string field;
    for (int index = 3; index <= 10 && fields >> field; ++index) {
        if (index == 10)
            return std::stol(field);
    }
    die("no page faults in /proc/" + std::to_string(pid) + "/stat");
}

// The program's drawing counters, read from its memory: the first fields of ui::DrawCounts.
struct DrawCounts {
    std::uint64_t viewsDrawn = 0;
    std::uint64_t picturesMade = 0;
    std::uint64_t pixelsDrawn = 0;
};

class CountsReader {
public:
    CountsReader(pid_t pid, std::uint64_t addressInFile)
    {
        std::string proc = "/proc/" + std::to_string(pid);
        char target[4096];
        auto length = readlink((proc + "/exe").c_str(), target, sizeof target - 1);
        if (length <= 0)
            die("cannot read " + proc + "/exe");
        std::string program(target, std::size_t(length));
        // The lowest mapping of the program's file is where its first byte lies (the file's
        // addresses start at 0 in a position-independent program).
        std::ifstream maps(proc + "/maps");
        std::string line;
        std::optional<std::uint64_t> start;
        while (std::getline(maps, line)) {
            std::istringstream fields(line);
            std::string range, permissions, offset, device, inode, path;
            fields >> range >> permissions >> offset >> device >> inode;
            std::getline(fields >> std::ws, path);
            if (path != program || std::stoull(offset, nullptr, 16) != 0)
                continue;
            start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
            break;
        }
        if (!start)
            die("no mapping of " + program + " in " + proc + "/maps");
        // A program linked at a fixed address keeps the addresses nm gives.
        address_ = addressInFile >= *start ? addressInFile : *start + addressInFile;
        memory_ = open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
        if (memory_ < 0)
            die("cannot open " + proc + "/mem");
    }
    ~CountsReader() { close(memory_); }
    CountsReader(const CountsReader&) = delete;
    CountsReader& operator=(const CountsReader&) = delete;

    DrawCounts read() const
    {
        DrawCounts counts;
        if (pread(memory_, &counts, sizeof counts, off_t(address_)) != ssize_t(sizeof counts))
            die("cannot read the drawing counters of the program");
        return counts;
    }

private:
    std::uint64_t address_ = 0;
    int memory_ = -1;
};

// How many lines of the log match; 0 while the file is not there.
int matchingLines(const std::string& path, const std::regex& pattern)
{
    std::ifstream log(path);
    std::string line;
    int count = 0;
    while (std::getline(log, line))
        count += std::regex_search(line, pattern) ? 1 : 0;
    return count;
}

// The viewable top-level window that carries the program's process id.
Window findWindow(Display* display, pid_t pid)
{
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(
                display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
                == Success
            && data) {
            if (items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

struct Figures {
    double firstMs = -1;
    double settledMs = -1;
    double cpuMs = 0;
    double idleCpuMs = 0;
    long faults = 0;
    long rectangles = 0;
    std::optional<std::uint64_t> views, pictures, pixels;
    int logged = -1;
    bool timedOut = false;
};

// The program's window on the server: where the steps' input goes and whose damage is watched.
class Session {
public:
    Session(Display* display, Window window, pid_t pid, std::chrono::milliseconds quiet,
        std::optional<std::uint64_t> counts)
        : display_(display)
        , pid_(pid)
        , quiet_(quiet)
    {
        if (counts)
            counts_.emplace(pid, *counts);
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error))
            die("the X server has no DAMAGE extension");
        int event = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
            die("the X server has no XTEST extension");
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, window, &attributes);
        scaleX_ = attributes.width / kPointsWide;
        scaleY_ = attributes.height / kPointsHigh;
        Window child = None;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &originX_, &originY_, &child);
        damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
        // Keys go to the window: the private server runs no window manager to give it the focus.
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }

    ~Session()
    {
        XDamageDestroy(display_, damage_);
        XSync(display_, False);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the steps; only the last is timed, each one before it is left to settle.
    Figures run(const std::vector<Step>& steps, const std::optional<std::regex>& expect, const std::string& log)
    {
        for (std::size_t i = 0; i + 1 < steps.size(); ++i)
            timeStep(steps[i]);
        int before = expect ? matchingLines(log, *expect) : 0;
        auto figures = timeStep(steps.back());
        if (expect)
            figures.logged = matchingLines(log, *expect) > before ? 1 : 0;
        return figures;
    }

private:
    // Waits for quiet, sends the step's input and follows the damage it brings until it settles.
    Figures timeStep(const Step& step)
    {
        if (step.kind != Step::Kind::Key)
            movePointer(step.x, step.y);
        waitForQuiet();

        Figures figures;
        auto countsBefore = counts_ ? std::optional(counts_->read()) : std::nullopt;
        long faultsBefore = minorFaults(pid_);
        double cpuBefore = threadsCpuMilliseconds(pid_);
        double cpuAtLast = cpuBefore;
        auto start = Clock::now();
        std::optional<Clock::time_point> first, last;
        // Takes the damage the server has sent; a frame's rectangles come together, and the CPU
        // is read once for each batch so that the reading stays off the hot path.
        auto collect = [&] {
            bool damaged = false;
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != damageEvent_ + XDamageNotify)
                    continue;
                auto now = Clock::now();
                if (!first)
                    first = now;
                last = now;
                ++figures.rectangles;
                damaged = true;
            }
            if (damaged)
                cpuAtLast = threadsCpuMilliseconds(pid_);
        };

        sendInput(step, collect);
        for (;;) {
            XFlush(display_);
            collect();
            auto now = Clock::now();
            if (last && now - *last >= quiet_)
                break;
            if (!first && now - start >= kNoDamageLimit)
                break;
            if (now - start >= kSettleLimit) {
                figures.timedOut = true;
                break;
            }
            pollConnection(std::chrono::milliseconds(2));
        }
        if (first) {
            figures.firstMs = millisecondsBetween(start, *first);
            figures.settledMs = millisecondsBetween(start, *last);
        }
        figures.cpuMs = cpuAtLast - cpuBefore;
        figures.idleCpuMs = threadsCpuMilliseconds(pid_) - cpuAtLast;
        figures.faults = minorFaults(pid_) - faultsBefore;
        if (countsBefore) {
            // Read after the quiet time, which the frames of the step have all drawn before.
            auto after = counts_->read();
            figures.views = after.viewsDrawn - countsBefore->viewsDrawn;
            figures.pictures = after.picturesMade - countsBefore->picturesMade;
            figures.pixels = after.pixelsDrawn - countsBefore->pixelsDrawn;
        }
        return figures;
    }

    // Drops damage until none has come for the quiet time (or the limit passed).
    void waitForQuiet()
    {
        auto start = Clock::now();
        auto last = start;
        while (Clock::now() - last < quiet_ && Clock::now() - start < kQuietLimit) {
            XFlush(display_);
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify)
                    last = Clock::now();
            }
            pollConnection(std::chrono::milliseconds(5));
        }
    }

    // Sends the step's input; the time of the press (or the key) is the step's start, which the
    // caller has taken just before. A drag's moves go out 16 ms apart, damage taken on the way.
    template <typename Collect> void sendInput(const Step& step, Collect&& collect)
    {
        switch (step.kind) {
        case Step::Kind::Click:
            XTestFakeButtonEvent(display_, 1, True, CurrentTime);
            XTestFakeButtonEvent(display_, 1, False, CurrentTime);
            break;
        case Step::Kind::Drag:
            XTestFakeButtonEvent(display_, 1, True, CurrentTime);
            for (int i = 1; i <= step.moves; ++i) {
                XFlush(display_);
                std::this_thread::sleep_for(kDragInterval);
                collect();
                movePointer(
                    step.x + (step.toX - step.x) * i / step.moves, step.y + (step.toY - step.y) * i / step.moves);
            }
            XFlush(display_);
            std::this_thread::sleep_for(kDragInterval);
            collect();
            XTestFakeButtonEvent(display_, 1, False, CurrentTime);
            break;
        case Step::Kind::Key: {
            KeySym symbol = XStringToKeysym(step.key.c_str());
            KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
            if (!code)
                die("no key " + step.key);
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
            XTestFakeKeyEvent(display_, code, False, CurrentTime);
            break;
        }
        }
        XFlush(display_);
    }

    void movePointer(double x, double y)
    {
        XTestFakeMotionEvent(
            display_, DefaultScreen(display_), originX_ + int(x * scaleX_), originY_ + int(y * scaleY_), CurrentTime);
        XSync(display_, False);
    }

    void pollConnection(std::chrono::milliseconds timeout)
    {
        pollfd connection { ConnectionNumber(display_), POLLIN, 0 };
        poll(&connection, 1, int(timeout.count()));
    }

    Display* const display_;
    const pid_t pid_;
    const std::chrono::milliseconds quiet_;
    int damageEvent_ = 0;
    Damage damage_ = None;
    std::optional<CountsReader> counts_;
    double scaleX_ = 1, scaleY_ = 1;
    int originX_ = 0, originY_ = 0; // the window's top left on the screen
};

void print(const char* step, int run, const Figures& figures)
{
    std::string logged = figures.logged < 0 ? "-" : std::to_string(figures.logged);
    auto count = [](const std::optional<std::uint64_t>& value) { return value ? std::to_string(*value) : "-"; };
    std::printf("step=%s run=%d first_ms=%.1f settled_ms=%.1f cpu_ms=%.2f idle_cpu_ms=%.2f faults=%ld rects=%ld "
                "views=%s pictures=%s pixels=%s logged=%s timed_out=%d\n",
        step, run, figures.firstMs, figures.settledMs, figures.cpuMs, figures.idleCpuMs, figures.faults,
        figures.rectangles, count(figures.views).c_str(), count(figures.pictures).c_str(),
        count(figures.pixels).c_str(), logged.c_str(), figures.timedOut ? 1 : 0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parse(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        die("cannot open the display");

    Window window = None;
    for (auto start = Clock::now(); window == None && Clock::now() - start < kWindowLimit;) {
        window = findWindow(display, options.pid);
        if (window == None)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (window == None)
        die("no window of process " + std::to_string(options.pid) + " showed");

    {
        Session session(display, window, options.pid, options.quiet, options.counts);
        for (const auto& step : options.setup)
            session.run({ step }, std::nullopt, options.log);
        session.run(options.action, std::nullopt, options.log);
        session.run(options.reset, std::nullopt, options.log);
        for (int run = 1; run <= options.runs; ++run) {
            print("action", run, session.run(options.action, options.expect, options.log));
            print("reset", run, session.run(options.reset, options.resetExpect, options.log));
        }
    }
    XCloseDisplay(display);
    return 0;
}

// Times one start of a desktop program from outside it, on the X server it draws on, the way a
// user meets it: from the launch to its window being mapped, and from the launch to a chosen part
// of the window (a rectangle given as fractions of the window) showing what it shows once settled.
// Then, on the settled program: its resident memory, the CPU it spends when its window loses the
// focus, and the CPU it spends on quitting after a close request from the window's close button.
//
//   app-start-probe --name REGEX --region X,Y,W,H --reference FILE [--capture] -- PROGRAM ARGS...
//
// With --capture the rectangle is read once the program has settled (three seconds after the map)
// and written to FILE as the reference of later runs; without it the probe polls the rectangle
// until its pixels equal FILE's. It prints one line of `key=value` figures:
//   mapped_ms drawn_ms rss_kb focus_gain_cpu_us focus_loss_cpu_us quit_cpu_us exit
// (drawn_ms is -1 when the pixels never matched within the time limit). CPU times are the whole
// process's, every thread included, read from its CPU clock.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeLimit = std::chrono::seconds(60);
constexpr auto kSettle = std::chrono::seconds(3);
constexpr auto kFocusSettle = std::chrono::milliseconds(700);
constexpr auto kPollInterval = std::chrono::microseconds(500);
constexpr auto kQuitLimit = std::chrono::seconds(15);

struct Options {
    std::regex name;
    double region[4] = { 0, 0, 1, 1 };
    std::string reference;
    bool capture = false;
    std::vector<char*> command;
};

[[noreturn]] void die(const std::string& message)
{
    std::fprintf(stderr, "app-start-probe: %s\n", message.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv)
{
    Options options;
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                die(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--name") {
            options.name = std::regex(value());
            named = true;
        } else if (argument == "--region") {
            auto text = value();
            if (std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf", &options.region[0], &options.region[1], &options.region[2],
                    &options.region[3])
                != 4)
                die("--region takes X,Y,W,H");
        } else if (argument == "--reference") {
            options.reference = value();
        } else if (argument == "--capture") {
            options.capture = true;
        } else if (argument == "--") {
            for (++i; i < argc; ++i)
                options.command.push_back(argv[i]);
        } else {
            die("unknown argument " + argument);
        }
    }
    if (!named || options.reference.empty() || options.command.empty())
        die("usage: app-start-probe --name REGEX --region X,Y,W,H --reference FILE [--capture] -- PROGRAM ARGS...");
    options.command.push_back(nullptr);
    return options;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window's title, from _NET_WM_NAME or else WM_NAME; empty when it has none.
std::string windowName(Display* display, Window window)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        std::string name(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!name.empty())
            return name;
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        std::string name(plain);
        XFree(plain);
        return name;
    }
    return {};
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Waits for a viewable top-level window whose title matches; answers it, or None at the limit or
// when the program ended.
Window waitForWindow(Display* display, const std::regex& name, pid_t pid, Clock::time_point start)
{
    while (Clock::now() - start < kTimeLimit) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Window candidate = None;
            if (event.type == MapNotify)
                candidate = event.xmap.window;
            else if (event.type == CreateNotify)
                XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
            else if (event.type == PropertyNotify)
                candidate = event.xproperty.window;
            if (candidate != None && std::regex_search(windowName(display, candidate), name)
                && isViewable(display, candidate))
                return candidate;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return None;
        std::this_thread::sleep_for(kPollInterval);
    }
    return None;
}

struct Rectangle {
    int x, y, width, height;
};

Rectangle regionOf(Display* display, Window window, const double (&region)[4])
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    Rectangle rectangle { int(region[0] * attributes.width), int(region[1] * attributes.height),
        int(region[2] * attributes.width), int(region[3] * attributes.height) };
    rectangle.width = std::max(1, std::min(rectangle.width, attributes.width - rectangle.x));
    rectangle.height = std::max(1, std::min(rectangle.height, attributes.height - rectangle.y));
    return rectangle;
}

// The rectangle's pixels as 0xRRGGBB words, row by row.
std::vector<std::uint32_t> readPixels(Display* display, Window window, const Rectangle& rectangle)
{
    std::vector<std::uint32_t> pixels;
    XImage* image
        = XGetImage(display, window, rectangle.x, rectangle.y, rectangle.width, rectangle.height, AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(std::size_t(rectangle.width) * rectangle.height);
    for (int y = 0; y < rectangle.height; ++y)
        for (int x = 0; x < rectangle.width; ++x)
            pixels.push_back(std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

// The reference file: the rectangle's size, then its pixels.
void writeReference(const std::string& path, const Rectangle& rectangle, const std::vector<std::uint32_t>& pixels)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << rectangle.width << ' ' << rectangle.height << '\n';
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * sizeof(pixels[0])));
    if (!out)
        die("could not write " + path);
}

std::vector<std::uint32_t> readReference(const std::string& path, const Rectangle& rectangle)
{
    std::ifstream in(path, std::ios::binary);
    int width = 0, height = 0;
    if (!(in >> width >> height) || in.get() != '\n')
        die("could not read " + path);
    if (width != rectangle.width || height != rectangle.height)
        die("the window's size differs from the reference run's");
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size() * sizeof(pixels[0])));
    if (!in)
        die(path + " is cut short");
    return pixels;
}

long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// The process's CPU time so far, every thread's (also those that ended), in microseconds.
double cpuMicroseconds(pid_t pid)
{
    clockid_t clock;
    if (clock_getcpuclockid(pid, &clock) != 0)
        die("cannot read the program's CPU clock");
    timespec time {};
    if (clock_gettime(clock, &time) != 0)
        die("cannot read the program's CPU clock");
    return time.tv_sec * 1e6 + time.tv_nsec / 1e3;
}

void sendFocus(Display* display, Window window)
{
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

// Asks the window to close as a window manager's close button does; SIGTERM when the window does
// not take that request.
void requestClose(Display* display, Window window, pid_t pid)
{
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* supported = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(display, window, &supported, &count)) {
        takesDelete = std::find(supported, supported + count, deleteWindow) != supported + count;
        XFree(supported);
    }
    if (!takesDelete) {
        kill(pid, SIGTERM);
        return;
    }
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parse(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        die("cannot open the display");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    auto start = Clock::now();
    pid_t pid = fork();
    if (pid < 0)
        die(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // What the program prints is no figure of the probe's.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(options.command[0], options.command.data());
        std::perror("app-start-probe: exec");
        _exit(127);
    }

    Window window = waitForWindow(display, options.name, pid, start);
    if (window == None) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        die("the window never showed");
    }
    double mapped = millisecondsSince(start);
    auto mappedAt = Clock::now();

    auto rectangle = regionOf(display, window, options.region);
    double drawn = -1;
    if (options.capture) {
        std::this_thread::sleep_until(mappedAt + kSettle);
        writeReference(options.reference, rectangle, readPixels(display, window, rectangle));
    } else {
        auto reference = readReference(options.reference, rectangle);
        while (Clock::now() - start < kTimeLimit) {
            if (readPixels(display, window, rectangle) == reference) {
                drawn = millisecondsSince(start);
                break;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    std::this_thread::sleep_until(std::max(mappedAt + kSettle, Clock::now()));
    long rss = residentKilobytes(pid);

    // The focus goes to the window, then away to the desktop; each change is given time to end.
    double beforeGain = cpuMicroseconds(pid);
    sendFocus(display, window);
    std::this_thread::sleep_for(kFocusSettle);
    double beforeLoss = cpuMicroseconds(pid);
    sendFocus(display, PointerRoot);
    std::this_thread::sleep_for(kFocusSettle);
    double beforeQuit = cpuMicroseconds(pid);

    requestClose(display, window, pid);
    int status = 0;
    rusage usage {};
    // A program that asks something on quitting is ended after kQuitLimit; its exit says so.
    auto asked = Clock::now();
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        if (Clock::now() - asked > kQuitLimit) {
            kill(pid, SIGKILL);
            ended = wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended != pid)
        die("lost the program");
    double total
        = usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_sec * 1e6 + usage.ru_stime.tv_usec;
    int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("mapped_ms=%.1f drawn_ms=%.1f rss_kb=%ld focus_gain_cpu_us=%.0f focus_loss_cpu_us=%.0f "
                "quit_cpu_us=%.0f exit=%d\n",
        mapped, drawn, rss, beforeLoss - beforeGain, beforeQuit - beforeLoss, total - beforeQuit, exitStatus);
    XCloseDisplay(display);
    return 0;
}

#include "platform/services/detail/Process.h"

#include <cassert>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace services::detail {

namespace {

    std::vector<char*> argumentVector(const std::vector<std::string>& arguments)
    {
        std::vector<char*> vector;
        for (const auto& argument : arguments)
            vector.push_back(const_cast<char*>(argument.c_str()));
        vector.push_back(nullptr);
        return vector;
    }

    // Waits for `pid` up to `timeout` seconds; kills it after that. The exit status, or -1.
    int waitFor(pid_t pid, double timeout)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        int status = 0;
        while (true) {
            auto done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (done < 0 && errno != EINTR)
                return -1;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

} // namespace

base::Status spawnDetached(const std::vector<std::string>& arguments)
{
    assert(!arguments.empty());
    auto vector = argumentVector(arguments);
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, vector[0], nullptr, nullptr, vector.data(), environ);
    if (error != 0)
        return base::Status::other("Could not start " + arguments[0] + ": " + std::strerror(error));
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
    return base::Status::ok();
}

base::Status spawnAndWatch(const std::vector<std::string>& arguments, double wait)
{
    assert(!arguments.empty());
    auto vector = argumentVector(arguments);
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, vector[0], nullptr, nullptr, vector.data(), environ);
    if (error != 0)
        return base::Status::other("Could not start " + arguments[0] + ": " + std::strerror(error));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        auto done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return base::Status::ok();
            return base::Status::other(arguments[0] + " failed (exit status "
                + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
        }
        if (done < 0 && errno != EINTR)
            return base::Status::other(arguments[0] + " could not be watched");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([pid] {
        int ended = 0;
        while (::waitpid(pid, &ended, 0) < 0 && errno == EINTR) { }
    }).detach();
    return base::Status::ok();
}

base::Status runWithInput(const std::vector<std::string>& arguments, std::string_view input, double timeout)
{
    assert(!arguments.empty());
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return base::Status::other(std::string("Could not make a pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    auto vector = argumentVector(arguments);
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, vector[0], &actions, nullptr, vector.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (error != 0) {
        ::close(pipeEnds[1]);
        return base::Status::other("Could not start " + arguments[0] + ": " + std::strerror(error));
    }
    // A child that exits without reading must not kill us with SIGPIPE: the signal is blocked on
    // this thread while writing, and a pending one is taken away before it is unblocked.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool written = true;
    while (!input.empty()) {
        auto count = ::write(pipeEnds[1], input.data(), input.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            written = false;
            break;
        }
        input.remove_prefix(static_cast<size_t>(count));
    }
    if (!written) {
        timespec noWait { 0, 0 };
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) > 0) { }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(pipeEnds[1]);
    int exitStatus = waitFor(pid, timeout);
    // The exit status alone decides. Whether a program that ends at once read its input cannot be
    // told (what sits in the pipe is dropped unread), so a write cut short is no failure of its own.
    if (exitStatus != 0)
        return base::Status::other(arguments[0] + " failed (exit status " + std::to_string(exitStatus) + ")");
    return base::Status::ok();
}

} // namespace services::detail

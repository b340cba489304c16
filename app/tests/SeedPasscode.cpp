// A helper of the real-window tests: stores a passcode in $TALLIBO_HOME through the passcode's own
// API, with the lock on, as the Passcode Lock screen does, and prints "passcode set".
//
// usage: tallibo-seed-passcode <four digits>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/base/QueuedFiles.h"

#include "settings/PasscodeStore.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallibo-seed-passcode <four digits>\n");
        return 2;
    }
    // The file is written off this thread: the program ends once the disk has it.
    constexpr auto kLongestWrite = std::chrono::seconds(60);
    if (!PasscodeStore::setPasscode(argv[1]) || !PasscodeStore::setEnabled(true)
        || !base::QueuedFiles::waitForWrites(kLongestWrite)
        || PasscodeStore::lockState() != PasscodeStore::LockState::On) {
        std::fprintf(stderr, "tallibo-seed-passcode: the passcode could not be stored\n");
        return 1;
    }
    std::printf("passcode set\n");
    return 0;
}

#pragma once

#include <filesystem>
#include <string_view>

// The app passcode and whether the lock is on. Both live in a small file of their own,
// Paths::preferences()/"passcode.json" (mode 0600, written whole and renamed into place), so that
// a damaged settings file can never take the lock away. The passcode is kept as a salted slow hash
// (Argon2id, in the library's self-describing text form) under "kAppPasscodeHash", never as the
// digits themselves; whether the lock is on is the boolean "kAppPasscodeEnabled". A check compares
// in constant time. The digits given to setPasscode and matches are not kept.
//
// Earlier versions kept both keys in the standard defaults. The first read that finds no file of
// its own moves them into one and out of the standard defaults. When the standard defaults were
// found damaged at that point, the passcode is looked for in the text that was set aside, and a
// passcode that was there but cannot be recovered leaves the lock on. So is the record below that
// the lock was on in a file of its own: found there, or where that text cannot tell (it cannot be
// read, or names the record without a readable value), the file counts as gone while the lock
// was on, and the record is written again into the settings.
//
// The lock's state is unknown when the file cannot be read whole (damaged, too large, of the wrong
// shape) or says the lock is on without a passcode to check: the lock then stays on and asks for a
// passcode rather than showing anything. Such a file is left as it is; removing it turns the lock
// off (whoever can remove it can read the app's data anyway). So it is when the folder that holds
// the file and the settings cannot be used (a file or a link to nowhere in its place): neither the
// file nor the settings' record of the lock can be read, and the lock stays on until the folder is
// a folder again.
//
// Writes are made on the writer's thread (base::QueuedFiles), so that the main thread never waits
// for the disk: every read finds what was last asked to be written at once, and a write that
// fails leaves the file, and what reads find, as it was. A change asked for on the main thread
// is answered before the write, whose failure is logged and posted (base::WriterQueue) for the
// app to tell; on any other thread the answer waits for the write and says whether it was made.
// Passcodes moved from the standard defaults leave them only once the file holds them.
//
// While the file says the lock is on, the standard defaults record so under "kPasscodeLockInFile".
// A file that is then gone (or a link to nowhere) is not taken for one never written: the state
// is unknown and stays so until the file is put back, or the record is removed from the settings.
//
// Any thread: the file is read afresh on each call, one call at a time. matches() hashes outside
// that lock and takes as long as one slow hash; keep it off the main thread.
class PasscodeStore {
public:
    static constexpr std::string_view kHashKey = "kAppPasscodeHash";
    static constexpr std::string_view kEnabledKey = "kAppPasscodeEnabled";
    // Where older versions kept the digits in clear; removed whenever the passcode moves or changes.
    static constexpr std::string_view kPlainKey = "kAppPasscode";
    // In the standard defaults: true while the file says the lock is on.
    static constexpr std::string_view kLockInFileKey = "kPasscodeLockInFile";
    // Posted on base::NotificationCenter::defaultCenter(), on the calling thread, after
    // setPasscode() or setEnabled() changed what the file holds.
    static constexpr const char* kStateChangedNotificationName = "PasscodeStateChangedNotification";

    enum class LockState {
        Off, // no lock
        On, // the lock is on and a passcode is stored to check against
        Unknown, // the state could not be read: the lock stays on
    };

    // The file the passcode and the lock's flag live in.
    static std::filesystem::path file();

    static LockState lockState();

    // Why the state is unknown, for the lock screen to tell: the file went missing while the lock
    // was on, it cannot be read, or its folder cannot be used (see above). None when the state is
    // known.
    enum class FileProblem { None, Missing, Unreadable, FolderUnusable };
    static FileProblem fileProblem();
    // Whether a passcode is stored (readable).
    static bool hasPasscode();
    // Stores the hash of `digits` in place of any earlier passcode and writes the file (see above
    // for the main thread). False, with the file and the stored state as they were, when hashing
    // or writing failed or the folder that keeps the file cannot be used.
    [[nodiscard]] static bool setPasscode(std::string_view digits);
    // True when `digits` is the stored passcode; false without one.
    static bool matches(std::string_view digits);

    // The lock's flag as stored (true when the state is unknown).
    static bool isEnabled();
    // Stores the flag and writes the file (see above for the main thread). False, with the file and
    // the stored state as they were, when writing failed or the state is unknown.
    [[nodiscard]] static bool setEnabled(bool enabled);

    // Makes hashing cheap (tests, which hash many times); verification reads the cost from each
    // stored hash, so hashes made either way are checked alike.
    static void useFastHashingForTesting(bool fast);
    // Makes every read of a file that is there fail, as for a file without read permission (tests,
    // which may run as an administrator whom permissions do not stop).
    static void failOpeningForTesting(bool fail);
};

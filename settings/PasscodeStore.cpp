#include "settings/PasscodeStore.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <sys/stat.h>

#include <sodium.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Defaults.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/QueuedFiles.h"
#include "platform/base/Value.h"

namespace {

// Two short values; anything larger is not a file of ours.
constexpr std::uintmax_t kLargestFile = 16 * 1024;
constexpr base::JSONLimits kLimits { kLargestFile, 2 };

std::atomic<bool> fastHashing { false };

// One reader or writer of the file at a time in this process.
std::mutex& fileMutex()
{
    static base::NoDestructor<std::mutex> mutex;
    return *mutex;
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The self-describing Argon2id hash of `digits`; nothing when hashing failed (logged).
std::optional<std::string> hashOf(std::string_view digits)
{
    if (!sodiumReady())
        return std::nullopt;
    char hash[crypto_pwhash_STRBYTES];
    unsigned long long operations = fastHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t memory = fastHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(hash, digits.data(), digits.size(), operations, memory, crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        base::log("The passcode could not be stored: hashing ran out of memory");
        return std::nullopt;
    }
    std::string text(hash);
    sodium_memzero(hash, sizeof hash);
    return text;
}

std::atomic<bool> openFails { false };

// What the file holds. `readable` is false when it exists but could not be read whole, when it
// is missing though the lock was on (`missing`), and when the folder that holds it cannot be used
// (`folderUnusable`).
struct Stored {
    bool readable = true;
    bool missing = false;
    bool folderUnusable = false;
    bool enabled = false;
    std::optional<std::string> hash;
};

PasscodeStore::LockState stateOf(const Stored& stored)
{
    if (!stored.readable || (stored.enabled && !stored.hash))
        return PasscodeStore::LockState::Unknown;
    return stored.enabled ? PasscodeStore::LockState::On : PasscodeStore::LockState::Off;
}

// Logs a problem with the file once, not on every read that meets it again. fileMutex() held.
void logProblemOnce(const std::string& problem)
{
    static base::NoDestructor<std::string> last;
    if (*last == problem)
        return;
    *last = problem;
    base::log("The passcode file " + PasscodeStore::file().string() + " " + problem + "; the lock stays on");
}

// How a read of a file ended: with its text, with no file there (a link to nowhere included), or
// with a file that is there but could not be read whole (not a regular file, too large, refused).
enum class ReadResult { Read, Absent, Unreadable };

struct ReadText {
    ReadResult result = ReadResult::Absent;
    std::string text; // when Read: at most kLargestFile bytes
};

ReadText readText(const std::filesystem::path& path, std::size_t maxBytes = kLargestFile)
{
    if (openFails)
        return { ReadResult::Unreadable, {} };
    // What this program asked to be written is the file, whether or not the disk has it yet.
    if (auto unwritten = base::QueuedFiles::unwritten(path))
        return { ReadResult::Read, std::move(*unwritten) };
    auto file = base::BoundedFile::read(path, maxBytes);
    switch (file.outcome) {
    case base::BoundedFile::Outcome::Read:
        return { ReadResult::Read, std::move(file.contents) };
    case base::BoundedFile::Outcome::Absent:
        return {};
    default:
        return { ReadResult::Unreadable, {} };
    }
}

// The file read and checked; nothing when there is no file. fileMutex() held.
std::optional<Stored> readFile()
{
    auto read = readText(PasscodeStore::file());
    if (read.result == ReadResult::Absent)
        return std::nullopt;
    Stored stored;
    stored.readable = false;
    if (read.result == ReadResult::Unreadable) {
        logProblemOnce("cannot be read or is too large");
        return stored;
    }
    std::string problem;
    auto root = base::Value::fromJSON(read.text, kLimits, &problem);
    const auto* values = root ? root->dictionary() : nullptr;
    if (!values) {
        logProblemOnce("cannot be read (" + (problem.empty() ? std::string("no dictionary") : problem) + ")");
        return stored;
    }
    // The flag is always written; the hash only once a passcode was set.
    auto flag = values->find(PasscodeStore::kEnabledKey);
    if (flag == values->end() || flag->second.type() != base::Value::Type::Bool) {
        logProblemOnce("holds no readable lock flag");
        return stored;
    }
    stored.enabled = *flag->second.toBool();
    if (auto hash = values->find(PasscodeStore::kHashKey); hash != values->end()) {
        const auto* text = hash->second.text();
        if (!text || text->empty()) {
            logProblemOnce("holds no readable passcode");
            return stored;
        }
        stored.hash = *text;
    }
    stored.readable = true;
    return stored;
}

// Whether the settings record that the lock is on, kept in the file.
bool lockRecordedOn()
{
    return base::Defaults::standard().boolForKey(PasscodeStore::kLockInFileKey);
}

// Keeps the settings' record in step with the file: present while the file says the lock is on,
// so that losing the file cannot turn the lock off. A file that cannot be read drops the record,
// so that removing that file, as the lock screen then says, turns the lock off. fileMutex() held.
void recordLockOn(bool on)
{
    auto& defaults = base::Defaults::standard();
    if (lockRecordedOn() == on)
        return;
    if (on)
        defaults.setBool(true, PasscodeStore::kLockInFileKey);
    else
        defaults.removeObjectForKey(PasscodeStore::kLockInFileKey);
    if (!defaults.synchronize())
        base::log("The settings file could not be written after recording whether the passcode lock is on");
}

// The text of the file that holds `stored`.
std::string textOf(const Stored& stored)
{
    base::Value::Dictionary values;
    values.insert_or_assign(std::string(PasscodeStore::kEnabledKey), base::Value(stored.enabled));
    if (stored.hash)
        values.insert_or_assign(std::string(PasscodeStore::kHashKey), base::Value(*stored.hash));
    return base::Value(std::move(values)).toJSON(2) + "\n";
}

// Asks for `stored` to be written whole on the writer's thread (base::QueuedFiles): every read
// from now on finds it, until a write that fails leaves the file, and what reads find, as it was.
// `done` is told on the writer's thread once the file holds it, or that it could not; a failure
// is logged and posted for the app to tell. fileMutex() held.
void writeFile(const Stored& stored, base::QueuedFiles::Completion done = {})
{
    base::QueuedFiles::write(PasscodeStore::file(), textOf(stored), std::move(done));
    recordLockOn(stateOf(stored) == PasscodeStore::LockState::On);
}

// A change asked for by a caller: on the main thread, which never waits for the disk, it is
// written afterwards (writeFile) and nothing is left to wait for; on any other thread the answer
// comes once the file was written or not, for the caller to wait for once it has let fileMutex()
// go. fileMutex() held.
std::optional<std::shared_future<base::Status>> writeChange(const Stored& stored)
{
    if (base::Dispatch::isMainThread()) {
        writeFile(stored);
        return std::nullopt;
    }
    auto answer = base::QueuedFiles::writeForCaller(PasscodeStore::file(), textOf(stored));
    recordLockOn(stateOf(stored) == PasscodeStore::LockState::On);
    return answer;
}

// Whether a change was written: at once on the main thread, else once the disk answered.
bool wasWritten(const std::optional<std::shared_future<base::Status>>& answer)
{
    if (!answer)
        return true;
    auto status = answer->get();
    if (!status)
        base::log("The passcode file could not be written: " + status.message());
    return status.isOk();
}

// What a settings file that could not be parsed said about the passcode, read from its text:
// the keys written before the damage are still in it when only its syntax broke.
struct Salvaged {
    std::optional<std::string> hash;
    std::optional<bool> flag;
    bool named = false; // the text names a stored passcode, recoverable or not
    // Whether the settings recorded that a file of the passcode's own held the lock on; nothing
    // when the text cannot tell (it could not be read, or names the record without a readable
    // value).
    std::optional<bool> lockInFile;
};

Salvaged salvageFromText(const std::filesystem::path& path)
{
    Salvaged salvaged;
    // As much as a settings file may hold: the passcode's keys may come after any other setting.
    auto read = readText(path, base::Defaults::kDefaultLimits.maxBytes);
    if (read.result != ReadResult::Read)
        return salvaged;
    const auto* text = &read.text;
    static const std::regex hashPattern(R"re("kAppPasscodeHash"\s*:\s*"([^"\\]+)")re");
    static const std::regex flagPattern(R"re("kAppPasscodeEnabled"\s*:\s*(true|false))re");
    static const std::regex recordPattern(R"re("kPasscodeLockInFile"\s*:\s*(true|false))re");
    std::smatch match;
    if (std::regex_search(*text, match, hashPattern))
        salvaged.hash = match[1].str();
    if (std::regex_search(*text, match, flagPattern))
        salvaged.flag = match[1].str() == "true";
    salvaged.named = text->find(PasscodeStore::kHashKey) != std::string::npos;
    if (std::regex_search(*text, match, recordPattern))
        salvaged.lockInFile = match[1].str() == "true";
    else if (text->find(PasscodeStore::kLockInFileKey) == std::string::npos)
        salvaged.lockInFile = false;
    return salvaged;
}

// The state of a passcode file that is gone while the lock was on (or may have been): unknown,
// the lock on, until the file is put back or the settings' record of the lock is removed, which
// is written again here for a settings file that lost it. fileMutex() held.
Stored lostWhileLocked(const std::string& problem)
{
    logProblemOnce(problem);
    recordLockOn(true);
    Stored missing;
    missing.readable = false;
    missing.missing = true;
    return missing;
}

// Moves the passcode from the standard defaults, where earlier versions kept it, into the file.
// With `lookAtRecord`, a damaged settings file's record of the lock is looked for too.
// fileMutex() held.
Stored migrateFromStandardDefaults(bool lookAtRecord)
{
    auto& defaults = base::Defaults::standard();
    Stored stored;
    if (auto hash = defaults.stringForKey(PasscodeStore::kHashKey); hash && !hash->empty())
        stored.hash = *hash;
    // The oldest versions kept the digits themselves: they are hashed once, here.
    if (auto plain = defaults.stringForKey(PasscodeStore::kPlainKey); !stored.hash && plain && !plain->empty())
        stored.hash = hashOf(*plain);
    std::optional<bool> flag;
    if (defaults.objectForKey(PasscodeStore::kEnabledKey))
        flag = defaults.boolForKey(PasscodeStore::kEnabledKey);
    bool named = stored.hash.has_value();
    if (defaults.hadUnreadableValues()) {
        auto aside = defaults.setAsideFile();
        auto salvaged = salvageFromText(aside.empty() ? defaults.file() : aside);
        if (lookAtRecord && salvaged.lockInFile.value_or(true))
            return lostWhileLocked("is missing, and the damaged settings said the lock was on or cannot tell");
        if (!stored.hash)
            stored.hash = salvaged.hash;
        if (!flag)
            flag = salvaged.flag;
        named = named || salvaged.named || salvaged.hash;
    }
    if (defaults.hadUnreadableValues() && named) {
        // Unless the damaged file said plainly that the lock was off, it stays on; a passcode that
        // was named but cannot be recovered leaves it on with nothing to check.
        stored.enabled = flag.value_or(true);
    } else {
        // As earlier versions read it: the lock was on only with a passcode to check.
        stored.enabled = flag.value_or(false) && stored.hash;
    }
    // The standard defaults give up their keys only once the file holds them: a file that could
    // not be written leaves them for the next start to move again.
    writeFile(stored, [&defaults](const base::Status& written) {
        if (!written)
            return;
        for (auto key : { PasscodeStore::kHashKey, PasscodeStore::kEnabledKey, PasscodeStore::kPlainKey }) {
            if (defaults.objectForKey(key))
                defaults.removeObjectForKey(key);
        }
        (void)defaults.synchronize();
    });
    if (stored.hash || stored.enabled)
        base::trace("The passcode moved to a file of its own");
    return stored;
}

// Whether the settings were found damaged and their record of the lock has not been looked for in
// what was set aside yet: it is looked for once, so that removing the record afterwards, as the
// lock screen says, turns the lock off. fileMutex() held.
bool damagedSettingsNotLookedAt()
{
    auto& defaults = base::Defaults::standard();
    if (!defaults.hadUnreadableValues())
        return false;
    auto aside = defaults.setAsideFile();
    const auto damaged = aside.empty() ? defaults.file() : aside;
    static base::NoDestructor<std::filesystem::path> lookedAt;
    if (*lookedAt == damaged)
        return false;
    *lookedAt = damaged;
    return true;
}

// Why the folder that holds the file cannot be used (something else in its place, a link to
// nowhere), or "". Neither the file nor the settings' record of the lock can then be read, and
// a file that cannot be read is no file that was never written. fileMutex() held.
std::string folderProblem()
{
    const auto folder = PasscodeStore::file().parent_path();
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0)
        return "cannot be reached: its folder " + folder.string() + " " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "cannot be reached: its folder " + folder.string() + " is not a folder";
    return "";
}

// The stored state, moved from the standard defaults first when there is no file yet. A file
// that is gone while the settings say the lock is on leaves the lock on, and so does a folder
// that cannot be used. fileMutex() held.
Stored load()
{
    if (auto problem = folderProblem(); !problem.empty()) {
        logProblemOnce(problem);
        Stored unusable;
        unusable.readable = false;
        unusable.folderUnusable = true;
        return unusable;
    }
    if (auto stored = readFile()) {
        recordLockOn(stateOf(*stored) == PasscodeStore::LockState::On);
        return *stored;
    }
    const bool lookAtRecord = damagedSettingsNotLookedAt();
    if (lockRecordedOn())
        return lostWhileLocked("is missing though the lock was on");
    return migrateFromStandardDefaults(lookAtRecord);
}

} // namespace

std::filesystem::path PasscodeStore::file()
{
    return base::Paths::preferences() / "passcode.json";
}

PasscodeStore::LockState PasscodeStore::lockState()
{
    std::lock_guard lock(fileMutex());
    return stateOf(load());
}

PasscodeStore::FileProblem PasscodeStore::fileProblem()
{
    std::lock_guard lock(fileMutex());
    auto stored = load();
    if (stored.folderUnusable)
        return FileProblem::FolderUnusable;
    if (stored.missing)
        return FileProblem::Missing;
    return stateOf(stored) == LockState::Unknown ? FileProblem::Unreadable : FileProblem::None;
}

bool PasscodeStore::hasPasscode()
{
    std::lock_guard lock(fileMutex());
    auto stored = load();
    return stored.readable && stored.hash;
}

bool PasscodeStore::isEnabled()
{
    std::lock_guard lock(fileMutex());
    auto stored = load();
    return !stored.readable || stored.enabled;
}

bool PasscodeStore::setPasscode(std::string_view digits)
{
    auto hash = hashOf(digits);
    if (!hash)
        return false;
    std::optional<std::shared_future<base::Status>> answer;
    {
        std::lock_guard lock(fileMutex());
        auto stored = load();
        if (stored.folderUnusable)
            return false; // nowhere to keep it
        if (!stored.readable)
            stored = Stored {}; // a new passcode replaces what could not be read, the flag off until set
        stored.hash = std::move(hash);
        answer = writeChange(stored);
    }
    const bool written = wasWritten(answer);
    if (written)
        base::NotificationCenter::defaultCenter().post(kStateChangedNotificationName);
    return written;
}

bool PasscodeStore::matches(std::string_view digits)
{
    if (!sodiumReady())
        return false;
    std::optional<std::string> hash;
    {
        std::lock_guard lock(fileMutex());
        auto stored = load();
        if (stored.readable)
            hash = stored.hash;
    }
    if (!hash)
        return false;
    return crypto_pwhash_str_verify(hash->c_str(), digits.data(), digits.size()) == 0;
}

bool PasscodeStore::setEnabled(bool enabled)
{
    std::optional<std::shared_future<base::Status>> answer;
    {
        std::lock_guard lock(fileMutex());
        auto stored = load();
        if (stateOf(stored) == LockState::Unknown)
            return false; // nothing readable to keep the flag beside
        if (stored.enabled == enabled)
            return true;
        stored.enabled = enabled;
        answer = writeChange(stored);
    }
    const bool written = wasWritten(answer);
    if (written)
        base::NotificationCenter::defaultCenter().post(kStateChangedNotificationName);
    return written;
}

void PasscodeStore::failOpeningForTesting(bool fail)
{
    openFails = fail;
}

void PasscodeStore::useFastHashingForTesting(bool fast)
{
    fastHashing = fast;
}

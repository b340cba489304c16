#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/base/Value.h"

namespace base {

// A store of small settings: keys mapped to base::Value, kept in one JSON file. The standard store
// lives in Paths::preferences()/"standard.json"; a named suite, shared by the app and its widget,
// in Paths::shared()/"<suite name>.json".
//
// Changes are kept in memory, and read back from there at once, until synchronize() asks the
// shared WriterQueue to write them: off the calling thread, it merges them into what is on disk
// and writes the file whole (temporary file, flush, rename; mode 0600), so that no caller waits
// on a slow disk. Many synchronize() calls before the write starts make one write of the newest
// values; a change made while a write runs is written by one more after it. Objects on one file,
// in one program or several, write one at a time under an advisory lock on "<file>.lock". Reads
// answer from memory but notice when the file was replaced since it was last read, so a second
// Defaults object on the same file, in this program or another, sees what the first wrote;
// changes not yet written win over what is on disk. waitForWrites() waits until every write
// asked for so far has been made (the program calls it on its way out).
//
// A damaged file is never silently emptied. What can be read of it is kept: a value that cannot
// be read (a malformed date, nesting past the limit ...) drops only its own key, and after a
// syntax error the keys before it stay. The file as it was is set aside to
// "<file>.corrupt-<yyyyMMdd-HHmmss>" (base::SetAside, which also keeps only the newest few), the
// problem is logged and kept in loadStatus(), hadUnreadableValues() turns true, and the next
// synchronize() writes a fresh file (keeping whatever this object already knew). A file larger
// than its limits allow, holding no dictionary at all, or one that is there but cannot be read
// (no permission, a folder, a pipe, a link to a device) is set aside whole the same way.
//
// Missing keys answer false, 0, 0.0 or nullopt. The scalar getters convert as settings stores
// usually do: a text "YES", "true" or "1" reads as the bool true, "12" as the integer 12; a
// number reads as text. The other getters are strict about type.
//
// Every member is safe from any thread.
class Defaults {
public:
    // The shared objects; they live until the program ends, so synchronize() after changing them.
    static Defaults& standard();
    // Requires: `name` is a plain file name (no '/', not "." or ".."); others are made into one.
    static Defaults& suite(std::string_view name);

    // What a settings file may hold: a few kilobytes of flat values in practice.
    static constexpr JSONLimits kDefaultLimits { 8 * 1024 * 1024, 64 };

    // An object of your own on `file`. Its destructor writes changes not yet synchronized.
    explicit Defaults(std::filesystem::path file, const JSONLimits& limits = kDefaultLimits);
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    const std::filesystem::path& file() const { return file_; }

    std::optional<Value> objectForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<Date> dateForKey(std::string_view key) const;
    std::optional<Value::Data> dataForKey(std::string_view key) const;
    std::optional<Value::Array> arrayForKey(std::string_view key) const;
    std::optional<Value::Dictionary> dictionaryForKey(std::string_view key) const;

    // Setting null removes the key.
    void setObject(Value value, std::string_view key);
    void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
    void setInteger(std::int64_t value, std::string_view key) { setObject(Value(value), key); }
    void setDouble(double value, std::string_view key) { setObject(Value(value), key); }
    void removeObjectForKey(std::string_view key);

    // Asks for the changes to be merged into the file, and what others wrote read in, on the
    // writer's thread; returns at once. Returns false when the last write of this object failed
    // (the failure is logged; its changes stay pending and go with the next write).
    bool synchronize();

    // Waits until the writes that synchronize() asked for, of every object, have been made, for
    // at most `bound`. Answers whether they all were.
    [[nodiscard]] static bool waitForWrites(std::chrono::milliseconds bound);

    // Ok, or what was wrong with the file when it was last read and where it was put aside.
    Status loadStatus() const;
    // True once a read of the file has had to leave values out (some keys or the whole file),
    // so that the user can be told once that those settings were reset.
    bool hadUnreadableValues() const;
    // Where the last read that found the file damaged moved it; empty when none did. Lets a caller
    // look for a value of its own in what could not be read.
    std::filesystem::path setAsideFile() const;
    // The keys whose values the reads that found the file damaged left out, each once in the order
    // met, and whether they are all that was lost: not when a file was set aside whole or its
    // reading stopped part way, which loses settings no key names.
    struct LostValues {
        std::vector<std::string> keys;
        bool allNamed = true;
    };
    LostValues lostValues() const;

private:
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };

    // A change not yet written: the new value (nullopt: removed) and when it was made.
    struct Change {
        std::optional<Value> value;
        std::uint64_t number = 0;
    };

    std::optional<Value> lookUp(std::string_view key) const; // takes mutex_
    void refreshIfChanged() const; // mutex_ held
    void applyPending() const; // mutex_ held
    void setAside(const std::string& problem, const FileStamp& stamp) const; // mutex_ held
    void recordChange(std::string_view key, std::optional<Value> value); // mutex_ held
    // Merges and writes the file, holding mutex_ only while it reads and records, never while the
    // disk works. Takes mutex_.
    bool write();

    const std::filesystem::path file_;
    const JSONLimits limits_;

    // Guarded by mutex_. Mutable because reads may pick up a newer file.
    mutable std::mutex mutex_;
    mutable Value::Dictionary values_; // the file as last read, with pending_ applied
    mutable std::map<std::string, Change, std::less<>> pending_;
    mutable std::uint64_t changes_ = 0; // numbers the changes, and the set-asides, in order
    mutable FileStamp stamp_; // of the file values_ came from
    mutable bool rewriteNeeded_ = false; // the file was set aside: write even without changes
    mutable std::uint64_t rewriteNumber_ = 0; // changes_ when the file was last set aside
    bool lastWriteFailed_ = false;
    mutable Status loadStatus_;
    mutable bool hadUnreadableValues_ = false;
    mutable LostValues lostValues_;
    mutable std::filesystem::path setAsideFile_;
};

} // namespace base

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace data::detail {

// What a write-ahead log ("<store>-wal") left beside a store holds, and whether it can be this
// store's own log, read before SQLite opens the store (SQLite would replay any log it finds).
//
// The log is read as SQLite's recovery reads it: the header (magic, version, page size and its
// checksum), then frame after frame while the frames carry the header's salts and their running
// checksums hold; only frames up to the last commit count. Neither the log's header (its salts
// and checkpoint sequence) nor the store's header names the other, so whether the log follows
// from the store can only be told from what both hold, in ways that hold for the store's own log
// whatever crash left it (a checkpoint may have copied part of it back, or been cut off half-way):
// - the log's pages are of the store's page size;
// - the header page as the log last writes it is at least as new as the store's (change counter,
//   schema cookie, schema version), since the store's is an earlier image or one copied back;
// - a log that never writes the header page leaves the store's page count in every commit, since
//   only a write of the header page changes it;
// - or else the store is exactly the log's state after one of its commits: every page the log
//   writes up to that commit is in the store as last written (the header page's change counter
//   aside, which every commit moves), and the page count is that commit's.
// A log that fits none of these is another store's (or an older one of this store's) and answers
// Foreign. A log of another copy that writes the header page as new as the store's, or one that
// never writes it and keeps the store's page count, cannot be told from the store's own: the
// clean close's marker (data::Store) is what tells those apart.
//
// Reads both files through base::BoundedFile; changes nothing. Requires: nothing writes either
// file meanwhile. Any thread.
// The two salts of a log's header. SQLite draws both afresh when it starts a log file, and when it
// restarts a log (after a checkpoint copied all of it back) it adds one to the first and draws the
// second; every frame carries them, so they tell one log from another, even of the same store.
struct LogSalts {
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    bool operator==(const LogSalts&) const = default;
    // Whether a log with `log`'s salts is the log these salts were read from, or the next one
    // that restarted it (whose salts nobody could read before it was written).
    bool admits(const LogSalts& log) const { return log == *this || log.first == first + 1; }
};

// The salts of the log at `log`; nothing when it has no whole, valid header (SQLite would read
// nothing of it). Reads the header only. Any thread.
[[nodiscard]] std::optional<LogSalts> readLogSalts(const std::filesystem::path& log);

struct LogReading {
    enum class Verdict {
        NoCommits, // no header, a broken one, or no committed frame: SQLite replays nothing
        Fits, // the log can follow from the store
        Foreign, // the log cannot follow from the store; `reason` says why
        Unknown, // the store has no database header to compare with (or cannot be read)
    };
    Verdict verdict = Verdict::NoCommits;
    std::size_t commits = 0; // committed transactions the log holds
    std::string reason; // for Foreign: why, in words for the log
    std::optional<LogSalts> salts; // of a log with a valid header
    // The store already holds every page as the log's last commit leaves it (and that commit's
    // page count): replaying the log would change nothing.
    bool changesNothing = false;
};

// Writes the verdict's name ("Foreign"), so that a test that compares verdicts names them.
void PrintTo(LogReading::Verdict verdict, std::ostream* out);

[[nodiscard]] LogReading readLogBeside(const std::filesystem::path& store, const std::filesystem::path& log);

// What the store file's header says of it, as it is now on disk.
struct StoreFileHeader {
    // Changes with every change that reaches the main file's header page (a checkpoint that copies
    // it back) and with the file's size; a touch, a copy or a move leaves it as it was. Written by
    // checkpoints only in WAL mode, so it names the state a log was written against.
    std::string state;
    std::uint32_t schemaVersion = 0; // PRAGMA user_version: 0 for a file that holds no store yet
};

// The header of the store file at `store`; nothing when there is no file, or it holds no whole
// database header. Reads the header only. Any thread, but never while this process has the file
// open through SQLite: closing any descriptor of a file drops every lock the process holds on it,
// SQLite's too (storeFileHeaderOf() reads through SQLite's own descriptor then).
[[nodiscard]] std::optional<StoreFileHeader> readStoreFileHeader(const std::filesystem::path& store);
// The same of a header read otherwise: the file's first 100 bytes (`size` of them read) and its
// size in bytes.
[[nodiscard]] std::optional<StoreFileHeader> storeFileHeaderOf(
    const unsigned char* header, std::size_t size, std::int64_t fileSize);

} // namespace data::detail

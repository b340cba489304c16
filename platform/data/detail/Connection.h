#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/Status.h"
#include "platform/data/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace data::detail {

class Connection;

// A prepared statement in use. Finalizes itself, or, when it was borrowed from the connection's
// cache, resets itself and goes back. Values are bound from data::Value in their storage form:
// booleans as 0/1, decimals as their exact text, dates as seconds, objects as their row key.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    bool isValid() const { return statement_ != nullptr; }

    // Requires: `value` is not an array. Parameters count from 1.
    void bind(int index, const Value& value);
    // The same without copying text and bytes: `value` must stay as it is until this statement is
    // destroyed (which resets it and clears its bindings).
    void bindBorrowed(int index, const Value& value);

    enum class Step { Row, Done, Error };
    Step step();

    int columnCount() const;
    bool isNull(int column) const;
    // Whether the column's value is stored as a number (an integer or a real), not as text or bytes.
    bool holdsNumber(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string_view text(int column) const;
    Bytes bytes(int column) const;

private:
    friend class Connection;
    Statement(Connection* connection, sqlite3_stmt* statement, bool* busyFlag);

    Connection* connection_;
    sqlite3_stmt* statement_;
    bool* busyFlag_; // the cache slot's flag, or nullptr for an uncached statement
};

// One SQLite connection with the store's SQL functions registered:
// - collation "tallibo_decimal": orders decimal texts by value;
// - aggregate "tallibo_decimal_sum(x)": the exact sum of decimal texts, as text, "0" over no rows;
// - "tallibo_text_match(operator, options, a, b)": the predicate's text operators (see TextMatch.h);
// - aggregate "tallibo_digest(...)": an order-independent digest of the rows' values (see
//   FetchRequest.h, Expression::digest).
//
// A statement that meets another connection's lock (another program writing) waits for it: it
// tries again every moment, in steps that do not grow, so that it takes the lock in the gap
// between two commits of a writer that commits without pause (SQLite's own handler sleeps in
// steps up to 100 ms and keeps missing those gaps). It gives up with SQLITE_BUSY once
// writeWaitBound() has passed since it began waiting, or at the end of a slice
// (setWaitSlice()).
// Not thread-safe: its owner serialises every call.
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };
    using Clock = std::chrono::steady_clock;

    // How long a statement waits for another connection's lock, at most: long enough that only a
    // writer that holds its lock for good (a program stuck in a transaction) reaches it. 10 s,
    // unless a test sets another. Any thread.
    static std::chrono::milliseconds writeWaitBound();
    static void setWriteWaitBound(std::chrono::milliseconds bound);

    [[nodiscard]] static std::unique_ptr<Connection> open(
        const std::filesystem::path& path, Mode mode, base::Status& error);
    ~Connection();

    // Finalizes the cached statements and closes the connection; every later call fails with
    // "the store is closed". Requires: no Statement of this connection is alive.
    void close();
    bool isClosed() const { return db_ == nullptr; }

    // Runs SQL without parameters (schema statements, transactions, pragmas).
    [[nodiscard]] base::Status execute(std::string_view sql);
    // Until clearWaitSlice(), a wait for another connection's lock ends at `end` (or at the bound,
    // whichever comes first): for a caller that waits in short slices and lets others use the
    // connection's owner between them.
    void setWaitSlice(Clock::time_point end) { sliceEnd_ = end; }
    void clearWaitSlice() { sliceEnd_.reset(); }
    // A statement for `sql`, from the cache when it is free. Invalid (with `error` filled) when
    // SQLite refuses the text.
    [[nodiscard]] Statement prepare(const std::string& sql, base::Status& error);

    bool isInTransaction() const;
    std::int64_t lastInsertKey() const;
    std::string lastError() const;
    // lastError() as a failure, of the kind its result code tells (kindOf).
    base::Status lastFailure() const;
    // The kind of failure an SQLite result code (extended, with the connection's system error) is.
    static base::Status::Kind kindOf(int resultCode, int systemError);
    sqlite3* handle() { return db_; }

private:
    explicit Connection(sqlite3* db);
    // SQLite's busy handler: `attempt` counts the tries of one wait from 0.
    static int waitForLock(void* connection, int attempt);

    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };

    sqlite3* db_;
    std::unordered_map<std::string, CachedStatement> cache_;
    Clock::time_point waitStarted_; // of the wait for a lock in progress
    std::optional<Clock::time_point> sliceEnd_; // see setWaitSlice()
};

// Rolls back unless committed. Requires: no transaction is open on the connection.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    const base::Status& status() const { return status_; } // whether BEGIN succeeded
    [[nodiscard]] base::Status commit();

private:
    Connection& connection_;
    base::Status status_;
    bool open_ = false;
};

// Quotes a name taken from the model for use in SQL: "name".
std::string quoteName(std::string_view name);

} // namespace data::detail

#include "platform/data/detail/Connection.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/base/Paths.h"
#include "platform/data/Object.h"
#include "platform/data/detail/DecimalText.h"
#include "platform/data/detail/TextMatch.h"

namespace data::detail {

namespace {

    int decimalCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
    {
        return compareDecimalText(std::string_view(static_cast<const char*>(a), lengthA),
            std::string_view(static_cast<const char*>(b), lengthB));
    }

    std::string_view argumentText(sqlite3_value* value)
    {
        auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return text ? std::string_view(text, sqlite3_value_bytes(value)) : std::string_view();
    }

    void decimalSumStep(sqlite3_context* context, int, sqlite3_value** arguments)
    {
        auto** sum = static_cast<DecimalSum**>(sqlite3_aggregate_context(context, sizeof(DecimalSum*)));
        if (!sum)
            return sqlite3_result_error_nomem(context);
        if (!*sum)
            *sum = new DecimalSum;
        if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
            return;
        if (!(*sum)->add(argumentText(arguments[0])))
            sqlite3_result_error(context, "a decimal column holds a value that is not a decimal", -1);
    }

    void decimalSumFinal(sqlite3_context* context)
    {
        auto** sum = static_cast<DecimalSum**>(sqlite3_aggregate_context(context, 0));
        if (!sum || !*sum) {
            sqlite3_result_text(context, "0", 1, SQLITE_STATIC);
            return;
        }
        std::string text = (*sum)->result().toString();
        delete *sum;
        *sum = nullptr;
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    void textMatchFunction(sqlite3_context* context, int, sqlite3_value** arguments)
    {
        if (sqlite3_value_type(arguments[2]) == SQLITE_NULL || sqlite3_value_type(arguments[3]) == SQLITE_NULL) {
            sqlite3_result_int(context, 0);
            return;
        }
        auto op = static_cast<TextOperator>(sqlite3_value_int(arguments[0]));
        int options = sqlite3_value_int(arguments[1]);
        sqlite3_result_int(
            context, matchText(op, options, argumentText(arguments[2]), argumentText(arguments[3])) ? 1 : 0);
    }

    // The digest of one row: a hash of its values, each with its type, mixed so that the digests of
    // different rows add up without cancelling. FNV-1a over the bytes, then splitmix64's finish.
    std::uint64_t rowHash(int count, sqlite3_value** values)
    {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        auto mix = [&hash](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i)
                hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
        };
        for (int i = 0; i < count; ++i) {
            const unsigned char type = static_cast<unsigned char>(sqlite3_value_type(values[i]));
            mix(&type, 1);
            switch (type) {
            case SQLITE_INTEGER: {
                const std::int64_t integer = sqlite3_value_int64(values[i]);
                mix(&integer, sizeof integer);
                break;
            }
            case SQLITE_FLOAT: {
                const double real = sqlite3_value_double(values[i]);
                mix(&real, sizeof real);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(values[i]))
                                                       : sqlite3_value_blob(values[i]);
                const auto size = static_cast<std::uint32_t>(sqlite3_value_bytes(values[i]));
                mix(&size, sizeof size);
                if (data)
                    mix(data, size);
                break;
            }
            default:
                break;
            }
        }
        hash += 0x9e3779b97f4a7c15ULL;
        hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ULL;
        hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebULL;
        return hash ^ (hash >> 31);
    }

    // The digests of the rows, added with wrap-around: the order of the rows does not matter.
    void digestStep(sqlite3_context* context, int count, sqlite3_value** values)
    {
        auto* sum = static_cast<std::uint64_t*>(sqlite3_aggregate_context(context, sizeof(std::uint64_t)));
        if (!sum)
            return sqlite3_result_error_nomem(context);
        *sum += rowHash(count, values);
    }

    void digestFinal(sqlite3_context* context)
    {
        auto* sum = static_cast<std::uint64_t*>(sqlite3_aggregate_context(context, 0));
        std::int64_t result = 0;
        if (sum)
            std::memcpy(&result, sum, sizeof result);
        sqlite3_result_int64(context, result);
    }

    base::Status registerFunctions(sqlite3* db)
    {
        int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        if (sqlite3_create_collation(db, "tallibo_decimal", SQLITE_UTF8, nullptr, decimalCollation) != SQLITE_OK
            || sqlite3_create_function(
                   db, "tallibo_decimal_sum", 1, flags, nullptr, nullptr, decimalSumStep, decimalSumFinal)
                != SQLITE_OK
            || sqlite3_create_function(db, "tallibo_text_match", 4, flags, nullptr, textMatchFunction, nullptr, nullptr)
                != SQLITE_OK
            || sqlite3_create_function(db, "tallibo_digest", -1, flags, nullptr, nullptr, digestStep, digestFinal)
                != SQLITE_OK)
            return base::Status::other(std::string("cannot register store functions: ") + sqlite3_errmsg(db));
        return {};
    }

} // namespace

std::string quoteName(std::string_view name)
{
    std::string result = "\"";
    for (char c : name) {
        if (c == '"')
            result += '"';
        result += c;
    }
    return result + "\"";
}

// MARK: Statement

Statement::Statement(Connection* connection, sqlite3_stmt* statement, bool* busyFlag)
    : connection_(connection)
    , statement_(statement)
    , busyFlag_(busyFlag)
{
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_)
    , statement_(other.statement_)
    , busyFlag_(other.busyFlag_)
{
    other.statement_ = nullptr;
    other.busyFlag_ = nullptr;
}

Statement::~Statement()
{
    if (!statement_)
        return;
    if (busyFlag_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        *busyFlag_ = false;
    } else {
        sqlite3_finalize(statement_);
    }
}

void Statement::bindBorrowed(int index, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Text:
        sqlite3_bind_text(
            statement_, index, value.text()->data(), static_cast<int>(value.text()->size()), SQLITE_STATIC);
        break;
    case Value::Type::Bytes:
        sqlite3_bind_blob(
            statement_, index, value.bytes()->data(), static_cast<int>(value.bytes()->size()), SQLITE_STATIC);
        break;
    default:
        bind(index, value);
        break;
    }
}

void Statement::bind(int index, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        sqlite3_bind_null(statement_, index);
        break;
    case Value::Type::Boolean:
        sqlite3_bind_int(statement_, index, *value.boolean() ? 1 : 0);
        break;
    case Value::Type::Integer:
        sqlite3_bind_int64(statement_, index, *value.integer());
        break;
    case Value::Type::Double:
        sqlite3_bind_double(statement_, index, *value.real());
        break;
    case Value::Type::Text:
        sqlite3_bind_text(
            statement_, index, value.text()->data(), static_cast<int>(value.text()->size()), SQLITE_TRANSIENT);
        break;
    case Value::Type::Decimal: {
        std::string text = value.decimal()->toString();
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Type::Date:
        sqlite3_bind_double(statement_, index, value.date()->timeIntervalSince1970());
        break;
    case Value::Type::Bytes:
        sqlite3_bind_blob(
            statement_, index, value.bytes()->data(), static_cast<int>(value.bytes()->size()), SQLITE_TRANSIENT);
        break;
    case Value::Type::Object:
        sqlite3_bind_int64(statement_, index, value.object()->id());
        break;
    case Value::Type::Array:
        assert(false && "arrays are expanded into one parameter per element");
        sqlite3_bind_null(statement_, index);
        break;
    }
}

Statement::Step Statement::step()
{
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return Step::Row;
    if (result == SQLITE_DONE)
        return Step::Done;
    return Step::Error;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(statement_);
}
bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
bool Statement::holdsNumber(int column) const
{
    const int type = sqlite3_column_type(statement_, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}
std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}
double Statement::real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

std::string_view Statement::text(int column) const
{
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string_view(text, sqlite3_column_bytes(statement_, column)) : std::string_view();
}

Bytes Statement::bytes(int column) const
{
    auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    return data ? Bytes(data, data + sqlite3_column_bytes(statement_, column)) : Bytes();
}

// MARK: Connection

Connection::Connection(sqlite3* db)
    : db_(db)
{
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (!db_)
        return;
    for (auto& [sql, cached] : cache_)
        sqlite3_finalize(cached.statement);
    cache_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

    constexpr const char* kClosed = "the store is closed";

    std::atomic<std::int64_t> writeWaitBoundMilliseconds { 10000 };
    // A wait for a lock first yields for this long (trying again whenever the thread runs), then
    // sleeps this step between tries.
    constexpr auto kYieldFor = std::chrono::milliseconds(2);
    constexpr auto kWaitStep = std::chrono::microseconds(100);

    // The store's files are the user's alone (0600), whatever the umask: the main file is made
    // before SQLite opens it, and SQLite gives its -wal and -shm the main file's mode. Companions
    // left by an older version are brought in line too.
    void makeStoreFilesPrivate(const std::filesystem::path& path)
    {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            base::Paths::makePrivate(fd);
            ::close(fd);
        }
        for (const char* suffix : { "-wal", "-shm", "-journal" })
            base::Paths::makePrivate(path.string() + suffix);
    }

} // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& path, Mode mode, base::Status& error)
{
    int flags = SQLITE_OPEN_NOMUTEX
        | (mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    if (mode == Mode::ReadWrite)
        makeStoreFilesPrivate(path);
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        error = base::Status::other(
            "cannot open store " + path.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(result)));
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto connection = std::unique_ptr<Connection>(new Connection(db));
    sqlite3_busy_handler(db, &Connection::waitForLock, connection.get());
    sqlite3_extended_result_codes(db, 1);
    if (auto status = registerFunctions(db); !status) {
        error = status;
        return nullptr;
    }
    return connection;
}

std::chrono::milliseconds Connection::writeWaitBound()
{
    return std::chrono::milliseconds(writeWaitBoundMilliseconds.load());
}

void Connection::setWriteWaitBound(std::chrono::milliseconds bound)
{
    writeWaitBoundMilliseconds = bound.count();
}

int Connection::waitForLock(void* pointer, int attempt)
{
    auto& connection = *static_cast<Connection*>(pointer);
    const auto now = Clock::now();
    if (attempt == 0)
        connection.waitStarted_ = now;
    auto end = connection.waitStarted_ + writeWaitBound();
    if (connection.sliceEnd_ && *connection.sliceEnd_ < end)
        end = *connection.sliceEnd_;
    if (now >= end)
        return 0;
    if (now - connection.waitStarted_ < kYieldFor)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(kWaitStep);
    return 1;
}

base::Status Connection::execute(std::string_view sql)
{
    if (!db_)
        return base::Status::other(kClosed);
    std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    std::string reason = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return base::Status::error(reason, kindOf(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_)));
}

Statement Connection::prepare(const std::string& sql, base::Status& error)
{
    if (!db_) {
        error = base::Status::other(kClosed);
        return Statement(this, nullptr, nullptr);
    }
    auto& cached = cache_[sql];
    if (cached.statement && !cached.busy) {
        cached.busy = true;
        return Statement(this, cached.statement, &cached.busy);
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(
            db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK) {
        error = lastFailure();
        if (!cached.statement)
            cache_.erase(sql);
        return Statement(this, nullptr, nullptr);
    }
    if (!cached.statement) {
        cached.statement = statement;
        cached.busy = true;
        return Statement(this, statement, &cached.busy);
    }
    return Statement(this, statement, nullptr); // the cached one is in use further up the stack
}

bool Connection::isInTransaction() const
{
    return db_ && sqlite3_get_autocommit(db_) == 0;
}
std::int64_t Connection::lastInsertKey() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}
std::string Connection::lastError() const
{
    return db_ ? sqlite3_errmsg(db_) : kClosed;
}

base::Status Connection::lastFailure() const
{
    if (!db_)
        return base::Status::other(kClosed);
    return base::Status::error(lastError(), kindOf(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_)));
}

base::Status::Kind Connection::kindOf(int resultCode, int systemError)
{
    // SQLite says "database or disk is full" for a write the disk had no room for; a write it
    // could not finish for another reason of the system (a file size limit) is an I/O error whose
    // system error tells.
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return base::Status::Kind::DiskFull;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return base::Status::kindOfSystemError(systemError);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return base::Status::Kind::Damaged;
    // The file was opened for reading only (this process may not write it).
    case SQLITE_READONLY:
        return base::Status::Kind::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return base::Status::Kind::Refused;
    // Another connection holds the lock past the busy timeout: a later try may find it free.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return base::Status::Kind::Unavailable;
    default:
        return base::Status::Kind::Other;
    }
}

// MARK: Transaction

Transaction::Transaction(Connection& connection)
    : connection_(connection)
{
    status_ = connection_.execute("BEGIN IMMEDIATE");
    open_ = status_.isOk();
}

Transaction::~Transaction()
{
    if (open_)
        (void)connection_.execute("ROLLBACK");
}

base::Status Transaction::commit()
{
    if (!open_)
        return status_;
    auto status = connection_.execute("COMMIT");
    if (status)
        open_ = false;
    else if (!connection_.isInTransaction())
        open_ = false; // SQLite rolled back on its own
    return status;
}

} // namespace data::detail

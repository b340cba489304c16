#include "platform/data/detail/Connection.h"

#include <cassert>
#include <fcntl.h>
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

    base::Status registerFunctions(sqlite3* db)
    {
        int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        if (sqlite3_create_collation(db, "tallibo_decimal", SQLITE_UTF8, nullptr, decimalCollation) != SQLITE_OK
            || sqlite3_create_function(
                   db, "tallibo_decimal_sum", 1, flags, nullptr, nullptr, decimalSumStep, decimalSumFinal)
                != SQLITE_OK
            || sqlite3_create_function(db, "tallibo_text_match", 4, flags, nullptr, textMatchFunction, nullptr, nullptr)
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
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    if (auto status = registerFunctions(db); !status) {
        error = status;
        return nullptr;
    }
    return connection;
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
    case SQLITE_PERM:
    case SQLITE_READONLY:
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

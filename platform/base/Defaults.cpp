#include "platform/base/Defaults.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/SetAside.h"
#include "platform/base/WriterQueue.h"

namespace base {

namespace {

    // The shared objects by file. Never destroyed: background work may still use them while the
    // program exits.
    Defaults& sharedFor(const std::filesystem::path& file)
    {
        static base::NoDestructor<std::mutex> mutex;
        static base::NoDestructor<std::map<std::filesystem::path, std::unique_ptr<Defaults>>> objects;
        std::lock_guard lock(*mutex);
        auto& object = (*objects)[file];
        if (!object)
            object = std::make_unique<Defaults>(file);
        return *object;
    }

    std::string plainFileName(std::string_view name)
    {
        std::string result(name);
        for (auto& c : result) {
            if (c == '/' || c == '\0')
                c = '_';
        }
        if (result.empty() || result == "." || result == "..")
            result = "_" + result;
        return result;
    }

    std::string_view trimmedStart(std::string_view text)
    {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        return text;
    }

    // Like a settings store reads a text as a flag: "YES", "true" and numbers other than 0 are true.
    bool textAsBool(std::string_view text)
    {
        text = trimmedStart(text);
        if (text.empty())
            return false;
        char first = text.front();
        if (first == 'Y' || first == 'y' || first == 'T' || first == 't')
            return true;
        if (first == '+' || first == '-')
            text.remove_prefix(1);
        while (!text.empty() && text.front() == '0')
            text.remove_prefix(1);
        return !text.empty() && text.front() >= '1' && text.front() <= '9';
    }

    // The number at the start of `text` ("12abc" is 12), or 0.
    template <typename Number> Number leadingNumber(std::string_view text)
    {
        text = trimmedStart(text);
        if (text.starts_with('+'))
            text.remove_prefix(1);
        Number number {};
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    }

    std::int64_t doubleAsInteger(double number)
    {
        if (std::isnan(number))
            return 0;
        if (number >= 9.2233720368547758e18)
            return std::numeric_limits<std::int64_t>::max();
        if (number <= -9.2233720368547758e18)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(number);
    }

    std::string doubleAsText(double number)
    {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        return std::string(buffer, result.ptr);
    }

    // "; left out: a, b", naming the first few keys a damaged file lost.
    std::string leftOut(const std::vector<std::string>& keys)
    {
        constexpr std::size_t kNamed = 5;
        std::string text;
        for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i)
            text += (i == 0 ? "; left out: " : ", ") + keys[i];
        if (keys.size() > kNamed)
            text += " and " + std::to_string(keys.size() - kNamed) + " more";
        return text;
    }

    // An advisory lock on "<file>.lock", held for the life of the object. Without the lock file
    // (a read-only folder, say) it holds nothing, and the write that follows reports the problem.
    class FileLock {
    public:
        explicit FileLock(const std::filesystem::path& file)
        {
            auto path = file;
            path += ".lock";
            fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd_ < 0)
                return;
            Paths::makePrivate(fd_);
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) { }
        }
        ~FileLock()
        {
            if (fd_ >= 0)
                ::close(fd_); // releases the lock
        }
        FileLock(const FileLock&) = delete;
        FileLock& operator=(const FileLock&) = delete;

    private:
        int fd_ = -1;
    };

} // namespace

Defaults& Defaults::standard()
{
    return sharedFor(Paths::preferences() / "standard.json");
}

Defaults& Defaults::suite(std::string_view name)
{
    return sharedFor(Paths::shared() / (plainFileName(name) + ".json"));
}

Defaults::Defaults(std::filesystem::path file, const JSONLimits& limits)
    : file_(std::move(file))
    , limits_(limits)
{
    std::lock_guard lock(mutex_);
    refreshIfChanged();
}

Defaults::~Defaults()
{
    // Nothing queued may run on this object once it is gone; what it had not written yet is
    // written now.
    WriterQueue::shared().withdraw(this);
    bool unwritten = false;
    {
        std::lock_guard lock(mutex_);
        unwritten = !pending_.empty();
    }
    if (unwritten)
        (void)write();
}

std::optional<Value> Defaults::lookUp(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    refreshIfChanged();
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

std::optional<Value> Defaults::objectForKey(std::string_view key) const
{
    return lookUp(key);
}

std::optional<std::string> Defaults::stringForKey(std::string_view key) const
{
    auto value = lookUp(key);
    if (!value)
        return std::nullopt;
    switch (value->type()) {
    case Value::Type::Text:
        return *value->text();
    case Value::Type::Integer:
        return std::to_string(*value->toInteger());
    case Value::Type::Double:
        return doubleAsText(*value->toDouble());
    case Value::Type::Bool:
        return *value->toBool() ? "1" : "0";
    case Value::Type::Decimal:
        return value->toDecimal()->toString();
    default:
        return std::nullopt;
    }
}

bool Defaults::boolForKey(std::string_view key) const
{
    auto value = lookUp(key);
    if (!value)
        return false;
    switch (value->type()) {
    case Value::Type::Bool:
        return *value->toBool();
    case Value::Type::Integer:
    case Value::Type::Double:
        return *value->toDouble() != 0;
    case Value::Type::Decimal:
        return !value->toDecimal()->isZero();
    case Value::Type::Text:
        return textAsBool(*value->text());
    default:
        return false;
    }
}

std::int64_t Defaults::integerForKey(std::string_view key) const
{
    auto value = lookUp(key);
    if (!value)
        return 0;
    switch (value->type()) {
    case Value::Type::Bool:
        return *value->toBool() ? 1 : 0;
    case Value::Type::Integer:
        return *value->toInteger();
    case Value::Type::Double:
        return doubleAsInteger(*value->toDouble());
    case Value::Type::Decimal:
        return doubleAsInteger(value->toDecimal()->toDouble());
    case Value::Type::Text:
        return leadingNumber<std::int64_t>(*value->text());
    default:
        return 0;
    }
}

double Defaults::doubleForKey(std::string_view key) const
{
    auto value = lookUp(key);
    if (!value)
        return 0;
    switch (value->type()) {
    case Value::Type::Bool:
        return *value->toBool() ? 1 : 0;
    case Value::Type::Integer:
    case Value::Type::Double:
        return *value->toDouble();
    case Value::Type::Decimal:
        return value->toDecimal()->toDouble();
    case Value::Type::Text:
        return leadingNumber<double>(*value->text());
    default:
        return 0;
    }
}

std::optional<Date> Defaults::dateForKey(std::string_view key) const
{
    auto value = lookUp(key);
    return value ? value->toDate() : std::nullopt;
}

std::optional<Value::Data> Defaults::dataForKey(std::string_view key) const
{
    auto value = lookUp(key);
    if (!value || !value->data())
        return std::nullopt;
    return *value->data();
}

std::optional<Value::Array> Defaults::arrayForKey(std::string_view key) const
{
    auto value = lookUp(key);
    if (!value || !value->array())
        return std::nullopt;
    return *value->array();
}

std::optional<Value::Dictionary> Defaults::dictionaryForKey(std::string_view key) const
{
    auto value = lookUp(key);
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

void Defaults::setObject(Value value, std::string_view key)
{
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    std::lock_guard lock(mutex_);
    refreshIfChanged();
    values_.insert_or_assign(std::string(key), value);
    recordChange(key, std::move(value));
}

void Defaults::removeObjectForKey(std::string_view key)
{
    std::lock_guard lock(mutex_);
    refreshIfChanged();
    if (auto found = values_.find(key); found != values_.end())
        values_.erase(found);
    recordChange(key, std::nullopt);
}

void Defaults::recordChange(std::string_view key, std::optional<Value> value)
{
    pending_.insert_or_assign(std::string(key), Change { std::move(value), ++changes_ });
}

bool Defaults::synchronize()
{
    WriterQueue::shared().schedule(this, [this] { (void)write(); });
    std::lock_guard lock(mutex_);
    return !lastWriteFailed_;
}

bool Defaults::waitForWrites(std::chrono::milliseconds bound)
{
    return WriterQueue::shared().flush(bound);
}

Status Defaults::loadStatus() const
{
    std::lock_guard lock(mutex_);
    return loadStatus_;
}

bool Defaults::hadUnreadableValues() const
{
    std::lock_guard lock(mutex_);
    return hadUnreadableValues_;
}

std::filesystem::path Defaults::setAsideFile() const
{
    std::lock_guard lock(mutex_);
    return setAsideFile_;
}

Defaults::LostValues Defaults::lostValues() const
{
    std::lock_guard lock(mutex_);
    return lostValues_;
}

bool Defaults::write()
{
    // Other objects on this file, here or in another program, merge and write one at a time, so
    // that none of them writes over changes it has not read.
    FileLock fileLock(file_);
    std::string contents;
    std::uint64_t written = 0; // the last change the contents hold
    {
        std::lock_guard lock(mutex_);
        refreshIfChanged();
        if (pending_.empty() && !rewriteNeeded_)
            return true;
        contents = Value(values_).toJSON(2) + "\n";
        written = changes_;
    }

    // The disk may take its time here: readers and setters go on, from memory.
    auto status = AtomicFile::write(file_, contents);

    std::unique_lock lock(mutex_);
    if (!status) {
        log("Could not save the settings " + file_.string() + ": " + status.message());
        lastWriteFailed_ = true;
        lock.unlock();
        NotificationCenter::defaultCenter().post(WriterQueue::kWriteFailedNotification, {},
            { { "file", Value(file_.string()) }, { "problem", Value(status.message()) },
                { "kind", Value(std::int64_t(status.kind())) } });
        return false;
    }
    lastWriteFailed_ = false;
    // Changes made while the file was written stay pending, for the write that follows.
    std::erase_if(pending_, [written](const auto& entry) { return entry.second.number <= written; });
    if (rewriteNumber_ <= written)
        rewriteNeeded_ = false;
    trace("Settings written: " + file_.string());
    struct stat info { };
    if (::stat(file_.c_str(), &info) == 0)
        stamp_ = { true, info.st_dev, info.st_ino, info.st_size,
            std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
    else
        stamp_ = {}; // read again next time
    return true;
}

void Defaults::refreshIfChanged() const
{
    // A cheap look first: most reads find the file as it was. The stamp kept is the opened file's
    // own, so it always describes the bytes read: writers replace the file by renaming, they
    // never change it in place.
    struct stat info { };
    FileStamp stamp;
    if (::stat(file_.c_str(), &info) == 0)
        stamp = { true, info.st_dev, info.st_ino, info.st_size,
            std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
    if (stamp == stamp_)
        return;

    auto file = BoundedFile::read(file_, limits_.maxBytes);
    if (file.outcome == BoundedFile::Outcome::Absent) {
        stamp_ = {};
        values_.clear();
        applyPending();
        return;
    }
    if (file.outcome != BoundedFile::Outcome::Read) {
        // A file that is there but cannot be taken (a folder, a pipe, a link to a device, one too
        // large or one the system will not let us read) is damage like any other: it is set aside
        // whole, never written over.
        lostValues_.allNamed = false;
        setAside("it " + BoundedFile::describe(file.outcome, limits_.maxBytes), stamp);
        return;
    }
    stamp = { true, file.stamp.device, file.stamp.inode, file.stamp.size, file.stamp.modifiedNanoseconds };

    std::string problem;
    auto parsed = Value::dictionaryFromJSON(file.contents, limits_, &problem);
    if (!parsed) {
        lostValues_.allNamed = false;
        setAside(problem, stamp);
        return;
    }
    if (!parsed->problem.empty()) {
        for (const auto& key : parsed->unreadableKeys) {
            if (std::find(lostValues_.keys.begin(), lostValues_.keys.end(), key) == lostValues_.keys.end())
                lostValues_.keys.push_back(key);
        }
        lostValues_.allNamed = lostValues_.allNamed && parsed->readToTheEnd;
        // A damaged file: what could be read of it goes over what this object already held, which
        // setAside() writes out on the next synchronize().
        for (auto& [key, value] : parsed->members)
            values_.insert_or_assign(key, std::move(value));
        applyPending();
        setAside(parsed->problem + leftOut(parsed->unreadableKeys), stamp);
        return;
    }
    values_ = std::move(parsed->members);
    applyPending();
    stamp_ = stamp;
}

void Defaults::applyPending() const
{
    for (const auto& [key, change] : pending_) {
        if (change.value)
            values_.insert_or_assign(key, *change.value);
        else if (auto found = values_.find(key); found != values_.end())
            values_.erase(found);
    }
}

void Defaults::setAside(const std::string& problem, const FileStamp& stamp) const
{
    hadUnreadableValues_ = true;
    Status error;
    auto moved = SetAside::move(file_, SetAside::kDamaged, error);
    if (!moved) {
        loadStatus_ = Status::other("The settings file " + file_.string() + " could not be read (" + problem
            + ") nor moved aside: " + error.message());
        log(loadStatus_.message());
        stamp_ = stamp; // don't try again until the file changes
        return;
    }
    setAsideFile_ = moved->file;
    loadStatus_ = Status::other("The settings file " + file_.string() + " could not be read (" + problem
        + "); it was moved to " + moved->file.string() + "." + SetAside::removedNote(*moved));
    log(loadStatus_.message());
    // Keep what this object already holds, and write it out on the next synchronize().
    stamp_ = {};
    rewriteNeeded_ = !values_.empty();
    rewriteNumber_ = ++changes_;
}

} // namespace base

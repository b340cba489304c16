#include "platform/base/Archive.h"

namespace base {

ArchiveReader::ArchiveReader(const Value::Dictionary& fields, std::shared_ptr<std::string> failure, std::string path)
    : fields_(fields)
    , failure_(std::move(failure))
    , path_(std::move(path))
{
}

const Value* ArchiveReader::find(std::string_view key) const
{
    auto found = fields_.find(key);
    if (found == fields_.end() || found->second.isNull())
        return nullptr;
    return &found->second;
}

bool ArchiveReader::contains(std::string_view key) const
{
    return find(key) != nullptr;
}

Status ArchiveReader::status() const
{
    return failure_->empty() ? Status::ok() : Status::other(*failure_);
}

void ArchiveReader::fail(const std::string& where, const Value& value, std::string_view expected) const
{
    if (!failure_->empty())
        return; // the first mismatch is the one worth reporting
    *failure_ = "\"" + where + "\" holds " + std::string(value.typeName()) + ", not " + std::string(expected);
}

Value::Data Archive::wrap(Value root)
{
    auto json = Value(Value::Dictionary { { "version", kVersion }, { "root", std::move(root) } }).toJSON();
    return Value::Data(json.begin(), json.end());
}

std::optional<Value> Archive::unwrap(const Value::Data& data, Status* status, const JSONLimits& limits)
{
    Status failure;
    auto parsed
        = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), limits, failure);
    // Text that is no JSON at all is no archive; JSON past the bounds is refused as one.
    if (!parsed && failure.kind() != Status::Kind::Damaged) {
        report(status, failure.withPrefix("The data is refused as an archive: "));
        return std::nullopt;
    }
    const Value* version = parsed ? parsed->member("version") : nullptr;
    const Value* root = parsed ? parsed->member("root") : nullptr;
    if (!version || !root || !version->toInteger()) {
        report(status, Status::damaged("The data is not an archive"));
        return std::nullopt;
    }
    if (*version->toInteger() > kVersion) {
        report(status,
            Status::refused("The archive has version " + std::to_string(*version->toInteger())
                + ", newer than this program reads"));
        return std::nullopt;
    }
    return *root;
}

void Archive::report(Status* status, Status result)
{
    if (status)
        *status = std::move(result);
}

} // namespace base

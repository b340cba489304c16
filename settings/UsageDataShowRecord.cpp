#include "settings/UsageDataShowRecord.h"

void UsageDataShowRecord::encode(base::ArchiveWriter& writer) const
{
    writer.encode("firedDate", base::Value(shownDate_));
    writer.encode("status", base::Value(std::int64_t(isShow_ ? 1 : 0)));
}

// The status is a 32-bit integer; any value but 0 reads back as shown.
std::optional<UsageDataShowRecord> UsageDataShowRecord::decode(const base::ArchiveReader& reader)
{
    auto date = reader.decodeDate("firedDate");
    if (!date)
        return std::nullopt;
    return UsageDataShowRecord { *date, reader.decodeInteger("status").value_or(0) != 0 };
}

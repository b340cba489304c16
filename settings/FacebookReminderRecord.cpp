#include "settings/FacebookReminderRecord.h"

void FacebookReminderRecord::encode(base::ArchiveWriter& writer) const
{
    writer.encode("firedDate", base::Value(fireDate_));
    writer.encode("status", base::Value(std::int64_t(isFired_ ? 1 : 0)));
}

// The status is a 32-bit integer; any value but 0 reads back as used.
std::optional<FacebookReminderRecord> FacebookReminderRecord::decode(const base::ArchiveReader& reader)
{
    auto date = reader.decodeDate("firedDate");
    if (!date)
        return std::nullopt;
    return FacebookReminderRecord { *date, reader.decodeInteger("status").value_or(0) != 0 };
}

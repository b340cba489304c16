#include "settings/VXUsageData.h"

void VXUsageData::encode(base::ArchiveWriter& writer) const
{
    writer.encode("startDate", base::Value(startDate_));
    writer.encode("endDate", base::Value(endDate_));
    writer.encode("usageCount", base::Value(usage_count_));
}

std::optional<VXUsageData> VXUsageData::decode(const base::ArchiveReader& reader)
{
    auto start = reader.decodeDate("startDate");
    auto end = reader.decodeDate("endDate");
    if (!start || !end)
        return std::nullopt;
    return VXUsageData { *start, *end, reader.decodeInteger("usageCount").value_or(0) };
}

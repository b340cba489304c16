#include "settings/MailChimpData.h"

#include "platform/base/NoDestructor.h"

MailChimpData& MailChimpData::instance()
{
    static base::NoDestructor<MailChimpData> shared;
    return *shared;
}

void MailChimpData::encode(base::ArchiveWriter& writer) const
{
    writer.encode("email", base::Value(email_));
    writer.encode("name", base::Value(name_));
    writer.encode("email_subscription", base::Value(email_subscription_));
    writer.encode("last_seen_date", base::Value(last_seen_date_));
    writer.encode("app_version", base::Value(app_version_));
    writer.encode("device_type", base::Value(device_type_));
    writer.encode("device_os_version", base::Value(device_os_version_));
    writer.encode("country", base::Value(country_));
}

std::optional<MailChimpData> MailChimpData::decode(const base::ArchiveReader& reader)
{
    MailChimpData data;
    data.email_ = reader.decodeText("email").value_or("");
    data.name_ = reader.decodeText("name").value_or("");
    data.email_subscription_ = reader.decodeText("email_subscription").value_or("");
    data.last_seen_date_ = reader.decodeText("last_seen_date").value_or("");
    data.app_version_ = reader.decodeText("app_version").value_or("");
    data.device_type_ = reader.decodeText("device_type").value_or("");
    data.device_os_version_ = reader.decodeText("device_os_version").value_or("");
    data.country_ = reader.decodeText("country").value_or("");
    return data;
}

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Archive.h"

// The newsletter subscriber: the address and name typed in the sign-up popup and what the list
// keeps about the subscriber (merge fields). Every field is a text; an absent one is empty. Kept
// archived in the standard defaults by MailChimpSettingManager.
struct MailChimpData {
    std::string email_;
    std::string name_;
    std::string email_subscription_;
    std::string last_seen_date_;
    std::string app_version_;
    std::string device_type_;
    std::string device_os_version_;
    std::string country_;

    // A shared record; the app's code builds fresh ones instead.
    static MailChimpData& instance();

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<MailChimpData> decode(const base::ArchiveReader& reader);
};

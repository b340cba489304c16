#pragma once

#include <optional>
#include <string>

#include "platform/base/Archive.h"

// One account as the Today widget shows it: its name and its balance as formatted text. Written
// by the app, read by the widget; both build it from this one definition. A plain value.
struct AccountDetails {
    std::optional<std::string> accountId_; // archived as nothing by the app's writer
    std::string name_;
    std::string balance_; // the formatted balance
    bool isPositive_ = true; // the balance is 0 or more

    void encode(base::ArchiveWriter& writer) const;
    static std::optional<AccountDetails> decode(const base::ArchiveReader& reader);

    bool operator==(const AccountDetails&) const = default;
};

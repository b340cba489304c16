#include "widget/AccountDetails.h"

void AccountDetails::encode(base::ArchiveWriter& writer) const
{
    writer.encode("accountIdentifier", accountId_);
    writer.encode("accountName", name_);
    writer.encode("balanceAmount", balance_);
    writer.encode("isPositive", isPositive_);
}

std::optional<AccountDetails> AccountDetails::decode(const base::ArchiveReader& reader)
{
    AccountDetails details;
    details.accountId_ = reader.decodeText("accountIdentifier");
    details.name_ = reader.decodeText("accountName").value_or("");
    details.balance_ = reader.decodeText("balanceAmount").value_or("");
    details.isPositive_ = reader.decodeBool("isPositive").value_or(false);
    return details;
}

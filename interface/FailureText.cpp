#include "interface/FailureText.h"

#include "platform/base/Localization.h"

namespace {

using Kind = base::Status::Kind;
using Operation = FailureText::Operation;

// The words of each operation for the kinds that have their own, then for any other kind.
struct Wording {
    Operation operation;
    Kind kind;
    const char* text;
};

constexpr Wording kWordings[] = {
    { Operation::Restore, Kind::DiskFull,
        "Restore not successful: the disk is full. Please free some space and try again." },
    { Operation::Restore, Kind::Other, "Restore not successful! Please try again." },
    { Operation::BackupToSend, Kind::DiskFull,
        "The backup could not be made because the disk is full, so nothing was sent." },
    { Operation::BackupToSend, Kind::Other, "The backup could not be made, so nothing was sent." },
    { Operation::CloudBackup, Kind::DiskFull,
        "The backup could not be made because the disk is full. Please free some space and try again." },
    { Operation::CloudBackup, Kind::Other, "The backup could not be uploaded. Please try again." },
    { Operation::CloudDownload, Kind::DiskFull,
        "The backup could not be downloaded because the disk is full. Please free some space and try again." },
    { Operation::CloudDownload, Kind::Other, "The backup could not be downloaded. Please try again." },
};

} // namespace

std::string FailureText::of(Operation operation, const base::Status& failure)
{
    return of(operation, failure.kind());
}

std::string FailureText::of(Operation operation, Kind kind)
{
    const Wording* general = nullptr;
    for (const auto& wording : kWordings) {
        if (wording.operation != operation)
            continue;
        if (wording.kind == kind)
            return base::L(wording.text);
        if (wording.kind == Kind::Other)
            general = &wording;
    }
    return general ? base::L(general->text) : std::string();
}

std::string FailureText::refusedFile(ui::RefusedFile::Reason reason)
{
    using Reason = ui::RefusedFile::Reason;
    switch (reason) {
    case Reason::NotAFile:
        return base::L("it is not there, or it is not a file");
    case Reason::NotABackup:
        return base::L("Tallibo opens only its backups (.tbk files)");
    case Reason::Unreadable:
        return base::L("it cannot be read");
    case Reason::TooLarge:
        return base::L("it is larger than a backup can be");
    case Reason::DiskFull:
        return base::L("the disk is full");
    case Reason::NotCopied:
        break;
    }
    return base::L("it could not be copied");
}

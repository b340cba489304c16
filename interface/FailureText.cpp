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
    { Operation::OpenStore, Kind::DiskFull,
        "Your data could not be opened because the disk is full. The data file was left as it is. Please free "
        "some space and open Tallibo again." },
    { Operation::OpenStore, Kind::Damaged,
        "Your data could not be opened: the data file is damaged. It was left as it is." },
    { Operation::OpenStore, Kind::Refused,
        "Your data could not be opened: Tallibo may not open the data file, or a newer version of Tallibo wrote "
        "it. The data file was left as it is." },
    { Operation::OpenStore, Kind::ReadOnly,
        "Your data could not be opened: the data file or its folder is read-only, and Tallibo must write there to "
        "open it. The data file was left as it is." },
    { Operation::OpenStore, Kind::Other, "Your data could not be opened. The data file was left as it is." },
    { Operation::SaveChanges, Kind::DiskFull,
        "Your latest changes could not be saved because the disk is full. The data file keeps what was saved "
        "before." },
    { Operation::SaveChanges, Kind::Unavailable,
        "Your latest changes could not be saved: another program is holding your data. The data file keeps what "
        "was saved before." },
    { Operation::SaveChanges, Kind::ReadOnly,
        "Your latest changes could not be saved because your data file is read-only. The data file keeps what "
        "was saved before." },
    { Operation::SaveChanges, Kind::Replaced,
        "Your data file was replaced by another program, so your latest changes were not saved. Tallibo "
        "now shows what the new file holds." },
    { Operation::SaveChanges, Kind::Displaced,
        "Another program put a file that is not Tallibo data in place of your data file, so your latest "
        "changes were not saved. Tallibo shows your data as it was and saves nothing until its data file "
        "is back." },
    { Operation::SaveChanges, Kind::Other,
        "Your latest changes could not be saved. The data file keeps what was saved before." },
    { Operation::SaveTransaction, Kind::DiskFull,
        "The transaction could not be saved because the disk is full. Please free some space and try again." },
    { Operation::SaveTransaction, Kind::Unavailable,
        "The transaction could not be saved: another program is holding your data. Please try again when it is "
        "done." },
    { Operation::SaveTransaction, Kind::ReadOnly,
        "The transaction could not be saved because your data file is read-only: Tallibo may read it but not "
        "change it." },
    { Operation::SaveTransaction, Kind::Replaced,
        "Your data file was replaced by another program, so this transaction was not saved. Tallibo now "
        "shows what the new file holds." },
    { Operation::SaveTransaction, Kind::Displaced,
        "Another program put a file that is not Tallibo data in place of your data file, so this "
        "transaction was not saved. Tallibo shows your data as it was and saves nothing until its data "
        "file is back." },
    { Operation::SaveTransaction, Kind::Other, "The transaction could not be saved. Please try again." },
    { Operation::EditTransaction, Kind::DiskFull,
        "The transaction could not be saved because the disk is full. Please free some space and try again." },
    { Operation::EditTransaction, Kind::Unavailable,
        "The transaction could not be saved: another program is holding your data. Please try again when it is "
        "done." },
    { Operation::EditTransaction, Kind::NotFound,
        "This transaction is no longer there: it was deleted meanwhile, so the change could not be saved." },
    { Operation::EditTransaction, Kind::ReadOnly,
        "The transaction could not be saved because your data file is read-only: Tallibo may read it but not "
        "change it." },
    { Operation::EditTransaction, Kind::Replaced,
        "Your data file was replaced by another program, so this change was not saved. Tallibo now shows "
        "what the new file holds." },
    { Operation::EditTransaction, Kind::Displaced,
        "Another program put a file that is not Tallibo data in place of your data file, so this change "
        "was not saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
    { Operation::EditTransaction, Kind::Other, "The transaction could not be saved. Please try again." },
    { Operation::DeleteTransaction, Kind::DiskFull,
        "The transaction could not be deleted because the disk is full. Please free some space and try again." },
    { Operation::DeleteTransaction, Kind::Unavailable,
        "The transaction could not be deleted: another program is holding your data. Please try again when it is "
        "done." },
    { Operation::DeleteTransaction, Kind::ReadOnly,
        "The transaction could not be deleted because your data file is read-only: Tallibo may read it but not "
        "change it." },
    { Operation::DeleteTransaction, Kind::Replaced,
        "Your data file was replaced by another program, so nothing was deleted. Tallibo now shows what "
        "the new file holds." },
    { Operation::DeleteTransaction, Kind::Displaced,
        "Another program put a file that is not Tallibo data in place of your data file, so nothing was "
        "deleted. Tallibo shows your data as it was and saves nothing until its data file is back." },
    { Operation::DeleteTransaction, Kind::Other, "The transaction could not be deleted. Please try again." },
    { Operation::SaveTransfer, Kind::DiskFull,
        "The transfer could not be saved because the disk is full. Please free some space and try again." },
    { Operation::SaveTransfer, Kind::Unavailable,
        "The transfer could not be saved: another program is holding your data. Please try again when it is done." },
    { Operation::SaveTransfer, Kind::NotFound,
        "The transfer could not be saved: one of its accounts was deleted meanwhile." },
    { Operation::SaveTransfer, Kind::ReadOnly,
        "The transfer could not be saved because your data file is read-only: Tallibo may read it but not change "
        "it." },
    { Operation::SaveTransfer, Kind::Replaced,
        "Your data file was replaced by another program, so this transfer was not saved. Tallibo now "
        "shows what the new file holds." },
    { Operation::SaveTransfer, Kind::Displaced,
        "Another program put a file that is not Tallibo data in place of your data file, so this "
        "transfer was not saved. Tallibo shows your data as it was and saves nothing until its data file "
        "is back." },
    { Operation::SaveTransfer, Kind::Other, "The transfer could not be saved. Please try again." },
    { Operation::SaveCategory, Kind::DiskFull,
        "The category could not be saved because the disk is full. Please free some space and try again." },
    { Operation::SaveCategory, Kind::Unavailable,
        "The category could not be saved: another program is holding your data. Please try again when it is done." },
    { Operation::SaveCategory, Kind::NotFound, "This category is no longer there: it was deleted meanwhile." },
    { Operation::SaveCategory, Kind::ReadOnly,
        "The category could not be saved because your data file is read-only: Tallibo may read it but not change "
        "it." },
    { Operation::SaveCategory, Kind::Replaced,
        "Your data file was replaced by another program, so the category was not saved. Tallibo now "
        "shows what the new file holds." },
    { Operation::SaveCategory, Kind::Displaced,
        "Another program put a file that is not Tallibo data in place of your data file, so the category "
        "was not saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
    { Operation::SaveCategory, Kind::Other, "The category could not be saved. Please try again." },
    { Operation::SaveTemplate, Kind::DiskFull,
        "The change could not be saved because the disk is full. Please free some space and try again." },
    { Operation::SaveTemplate, Kind::Unavailable,
        "The change could not be saved: another program is holding your data. Please try again when it is done." },
    { Operation::SaveTemplate, Kind::NotFound,
        "This recurring item is no longer there: it was deleted meanwhile, so the change could not be saved." },
    { Operation::SaveTemplate, Kind::ReadOnly,
        "The change could not be saved because your data file is read-only: Tallibo may read it but not change "
        "it." },
    { Operation::SaveTemplate, Kind::Replaced,
        "Your data file was replaced by another program, so this change was not saved. Tallibo now shows "
        "what the new file holds." },
    { Operation::SaveTemplate, Kind::Displaced,
        "Another program put a file that is not Tallibo data in place of your data file, so this change "
        "was not saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
    { Operation::SaveTemplate, Kind::Other, "The change could not be saved. Please try again." },
    { Operation::AddReminder, Kind::DiskFull,
        "The transaction was saved, but its reminder could not be added to the calendar because the disk is "
        "full." },
    { Operation::AddReminder, Kind::Other,
        "The transaction was saved, but its reminder could not be added to the calendar." },
    { Operation::SaveSettings, Kind::DiskFull,
        "Your settings could not be saved because the disk is full, so changes to them will be lost when Tallibo "
        "closes. Please free some space, then change the setting again." },
    { Operation::SaveSettings, Kind::Refused,
        "Your settings could not be saved: Tallibo may not write to their folder, so changes to them will be lost "
        "when Tallibo closes. Please let Tallibo write to that folder, then change the setting again." },
    { Operation::SaveSettings, Kind::NotFound,
        "Your settings could not be saved: their folder is missing or is not a folder, so changes to them will be "
        "lost when Tallibo closes. Please put the folder back, then change the setting again." },
    { Operation::SaveSettings, Kind::Other,
        "Your settings could not be saved, so changes to them will be lost when Tallibo closes. Please check the "
        "disk, then change the setting again." },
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

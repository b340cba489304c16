#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/FailureText.h"

namespace {

using Kind = base::Status::Kind;
using Operation = FailureText::Operation;

// Every operation's words for every kind of failure: a full disk is named, so that the user knows
// to free some space; a row deleted meanwhile is said to be gone, where trying again cannot help;
// another program holding the data past the store's bound is named where the user saved, and so
// is a data file that may only be read (a store met in silence once said only "Please try again",
// which cannot help); any other kind, those added later included, gets the operation's general
// sentence and never an empty alert.
TEST(FailureText, EachOperationNamesAFullDiskAndHasWordsForEveryOtherKind)
{
    const char* const kTransactionReadOnly
        = "The transaction could not be saved because your data file is read-only: Tallibo may read it but not "
          "change it.";
    struct Special {
        Kind kind;
        const char* text;
    };
    struct Case {
        Operation operation;
        const char* fullDisk;
        const char* otherwise;
        std::vector<Special> specials; // kinds besides a full disk with words of their own
    };
    const Case cases[] = {
        { Operation::Restore, "Restore not successful: the disk is full. Please free some space and try again.",
            "Restore not successful! Please try again.", {} },
        { Operation::BackupToSend, "The backup could not be made because the disk is full, so nothing was sent.",
            "The backup could not be made, so nothing was sent.", {} },
        { Operation::CloudBackup,
            "The backup could not be made because the disk is full. Please free some space and try again.",
            "The backup could not be uploaded. Please try again.", {} },
        { Operation::CloudDownload,
            "The backup could not be downloaded because the disk is full. Please free some space and try again.",
            "The backup could not be downloaded. Please try again.", {} },
        { Operation::OpenStore,
            "Your data could not be opened because the disk is full. The data file was left as it is. Please free "
            "some space and open Tallibo again.",
            "Your data could not be opened. The data file was left as it is.",
            { { Kind::Damaged, "Your data could not be opened: the data file is damaged. It was left as it is." },
                { Kind::Refused,
                    "Your data could not be opened: Tallibo may not open the data file, or a newer version of "
                    "Tallibo wrote it. The data file was left as it is." },
                { Kind::ReadOnly,
                    "Your data could not be opened: the data file or its folder is read-only, and Tallibo must "
                    "write there to open it. The data file was left as it is." } } },
        { Operation::SaveChanges,
            "Your latest changes could not be saved because the disk is full. The data file keeps what was saved "
            "before.",
            "Your latest changes could not be saved. The data file keeps what was saved before.",
            { { Kind::Unavailable,
                  "Your latest changes could not be saved: another program is holding your data. The data file keeps "
                  "what was saved before." },
                { Kind::ReadOnly,
                    "Your latest changes could not be saved because your data file is read-only. The data file keeps "
                    "what was saved before." } } },
        { Operation::SaveTransaction,
            "The transaction could not be saved because the disk is full. Please free some space and try again.",
            "The transaction could not be saved. Please try again.",
            { { Kind::Unavailable,
                  "The transaction could not be saved: another program is holding your data. Please try again when "
                  "it is done." },
                { Kind::ReadOnly, kTransactionReadOnly } } },
        { Operation::EditTransaction,
            "The transaction could not be saved because the disk is full. Please free some space and try again.",
            "The transaction could not be saved. Please try again.",
            { { Kind::NotFound,
                  "This transaction is no longer there: it was deleted meanwhile, so the change could not be "
                  "saved." },
                { Kind::Unavailable,
                    "The transaction could not be saved: another program is holding your data. Please try again "
                    "when it is done." },
                { Kind::ReadOnly, kTransactionReadOnly } } },
        { Operation::DeleteTransaction,
            "The transaction could not be deleted because the disk is full. Please free some space and try again.",
            "The transaction could not be deleted. Please try again.",
            { { Kind::Unavailable,
                  "The transaction could not be deleted: another program is holding your data. Please try again when "
                  "it is done." },
                { Kind::ReadOnly,
                    "The transaction could not be deleted because your data file is read-only: Tallibo may read it "
                    "but not change it." } } },
        { Operation::SaveTransfer,
            "The transfer could not be saved because the disk is full. Please free some space and try again.",
            "The transfer could not be saved. Please try again.",
            { { Kind::NotFound, "The transfer could not be saved: one of its accounts was deleted meanwhile." },
                { Kind::Unavailable,
                    "The transfer could not be saved: another program is holding your data. Please try again when "
                    "it is done." },
                { Kind::ReadOnly,
                    "The transfer could not be saved because your data file is read-only: Tallibo may read it but "
                    "not change it." } } },
        { Operation::SaveCategory,
            "The category could not be saved because the disk is full. Please free some space and try again.",
            "The category could not be saved. Please try again.",
            { { Kind::NotFound, "This category is no longer there: it was deleted meanwhile." },
                { Kind::Unavailable,
                    "The category could not be saved: another program is holding your data. Please try again when "
                    "it is done." },
                { Kind::ReadOnly,
                    "The category could not be saved because your data file is read-only: Tallibo may read it but "
                    "not change it." } } },
        { Operation::SaveTemplate,
            "The change could not be saved because the disk is full. Please free some space and try again.",
            "The change could not be saved. Please try again.",
            { { Kind::NotFound,
                  "This recurring item is no longer there: it was deleted meanwhile, so the change could not be "
                  "saved." },
                { Kind::Unavailable,
                    "The change could not be saved: another program is holding your data. Please try again when it "
                    "is done." },
                { Kind::ReadOnly,
                    "The change could not be saved because your data file is read-only: Tallibo may read it but not "
                    "change it." } } },
        { Operation::AddReminder,
            "The transaction was saved, but its reminder could not be added to the calendar because the disk is "
            "full.",
            "The transaction was saved, but its reminder could not be added to the calendar.", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherwise);
        EXPECT_EQ(FailureText::of(c.operation, Kind::DiskFull), c.fullDisk);
        for (Kind kind :
            { Kind::Other, Kind::NotFound, Kind::Damaged, Kind::Refused, Kind::Unavailable, Kind::ReadOnly }) {
            std::string expected = c.otherwise;
            for (const auto& special : c.specials) {
                if (special.kind == kind)
                    expected = special.text;
            }
            EXPECT_EQ(FailureText::of(c.operation, kind), expected) << int(kind);
        }
        EXPECT_EQ(FailureText::of(c.operation), c.otherwise);

        // The words come from the failure's kind, however far it travelled and whatever its
        // message says.
        auto deep = base::Status::diskFull("No space left on device")
                        .withPrefix("cannot write the archive TalliboBackup.tbk: ")
                        .withPrefix("Backup failed: ");
        EXPECT_EQ(FailureText::of(c.operation, deep), c.fullDisk);
        EXPECT_EQ(FailureText::of(c.operation, base::Status::other("the disk is full")), c.otherwise)
            << "a message is never read for its words";
    }
}

// A save that met a data file another program put in place of the user's is refused: the words say
// that it was not saved and why, and what Tallibo shows now (the new file's data, or, when the new
// file is not Tallibo data, the data as it was, with nothing saved until the file is back). Before,
// such a save was reported done and lost.
TEST(FailureText, ASaveThatMetAReplacedDataFileSaysItWasNotSavedAndWhatIsShown)
{
    struct Case {
        Operation operation;
        const char* replaced;
        const char* displaced;
    };
    const Case cases[] = {
        { Operation::SaveChanges,
            "Your data file was replaced by another program, so your latest changes were not saved. Tallibo now "
            "shows what the new file holds.",
            "Another program put a file that is not Tallibo data in place of your data file, so your latest changes "
            "were not saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
        { Operation::SaveTransaction,
            "Your data file was replaced by another program, so this transaction was not saved. Tallibo now shows "
            "what the new file holds.",
            "Another program put a file that is not Tallibo data in place of your data file, so this transaction "
            "was not saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
        { Operation::EditTransaction,
            "Your data file was replaced by another program, so this change was not saved. Tallibo now shows what "
            "the new file holds.",
            "Another program put a file that is not Tallibo data in place of your data file, so this change was not "
            "saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
        { Operation::DeleteTransaction,
            "Your data file was replaced by another program, so nothing was deleted. Tallibo now shows what the new "
            "file holds.",
            "Another program put a file that is not Tallibo data in place of your data file, so nothing was "
            "deleted. Tallibo shows your data as it was and saves nothing until its data file is back." },
        { Operation::SaveTransfer,
            "Your data file was replaced by another program, so this transfer was not saved. Tallibo now shows what "
            "the new file holds.",
            "Another program put a file that is not Tallibo data in place of your data file, so this transfer was "
            "not saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
        { Operation::SaveCategory,
            "Your data file was replaced by another program, so the category was not saved. Tallibo now shows what "
            "the new file holds.",
            "Another program put a file that is not Tallibo data in place of your data file, so the category was "
            "not saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
        { Operation::SaveTemplate,
            "Your data file was replaced by another program, so this change was not saved. Tallibo now shows what "
            "the new file holds.",
            "Another program put a file that is not Tallibo data in place of your data file, so this change was not "
            "saved. Tallibo shows your data as it was and saves nothing until its data file is back." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            FailureText::of(c.operation, base::Status::replaced("cannot save: the file was replaced")), c.replaced);
        EXPECT_EQ(FailureText::of(c.operation, Kind::Displaced), c.displaced);
    }
    // Operations that save nothing of the user's keep their own words.
    EXPECT_EQ(
        FailureText::of(Operation::BackupToSend, Kind::Replaced), "The backup could not be made, so nothing was sent.");
}

TEST(FailureText, RefusedFilesSayWhy)
{
    using Reason = ui::RefusedFile::Reason;
    struct Case {
        Reason reason;
        const char* clause;
    };
    const Case cases[] = {
        { Reason::NotAFile, "it is not there, or it is not a file" },
        { Reason::NotABackup, "Tallibo opens only its backups (.tbk files)" },
        { Reason::Unreadable, "it cannot be read" },
        { Reason::TooLarge, "it is larger than a backup can be" },
        { Reason::DiskFull, "the disk is full" },
        { Reason::NotCopied, "it could not be copied" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureText::refusedFile(c.reason), c.clause) << int(c.reason);
}

} // namespace

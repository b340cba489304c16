#include <string>

#include <gtest/gtest.h>

#include "interface/FailureText.h"

namespace {

using Kind = base::Status::Kind;
using Operation = FailureText::Operation;

// Every operation's words for every kind of failure: a full disk is named, so that the user knows
// to free some space; any other kind, those added later included, gets the operation's general
// sentence and never an empty alert.
TEST(FailureText, EachOperationNamesAFullDiskAndHasWordsForEveryOtherKind)
{
    struct Case {
        Operation operation;
        const char* fullDisk;
        const char* otherwise;
    };
    const Case cases[] = {
        { Operation::Restore, "Restore not successful: the disk is full. Please free some space and try again.",
            "Restore not successful! Please try again." },
        { Operation::BackupToSend, "The backup could not be made because the disk is full, so nothing was sent.",
            "The backup could not be made, so nothing was sent." },
        { Operation::CloudBackup,
            "The backup could not be made because the disk is full. Please free some space and try again.",
            "The backup could not be uploaded. Please try again." },
        { Operation::CloudDownload,
            "The backup could not be downloaded because the disk is full. Please free some space and try again.",
            "The backup could not be downloaded. Please try again." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureText::of(c.operation, Kind::DiskFull), c.fullDisk);
        for (Kind kind : { Kind::Other, Kind::NotFound, Kind::Damaged, Kind::Refused, Kind::Unavailable })
            EXPECT_EQ(FailureText::of(c.operation, kind), c.otherwise) << int(kind);
        EXPECT_EQ(FailureText::of(c.operation), c.otherwise);

        // The words come from the failure's kind, however far it travelled and whatever its
        // message says.
        auto deep = base::Status::error("No space left on device", Kind::DiskFull)
                        .withPrefix("cannot write the archive TalliboBackup.tbk: ")
                        .withPrefix("Backup failed: ");
        EXPECT_EQ(FailureText::of(c.operation, deep), c.fullDisk);
        EXPECT_EQ(FailureText::of(c.operation, base::Status::error("the disk is full")), c.otherwise)
            << "a message is never read for its words";
    }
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

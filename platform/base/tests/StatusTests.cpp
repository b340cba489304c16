#include <cerrno>
#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/base/Status.h"
#include "platform/base/Value.h"

namespace {

using Kind = base::Status::Kind;

const char* name(Kind kind)
{
    switch (kind) {
    case Kind::Other:
        return "Other";
    case Kind::DiskFull:
        return "DiskFull";
    case Kind::NotFound:
        return "NotFound";
    case Kind::Damaged:
        return "Damaged";
    case Kind::Refused:
        return "Refused";
    case Kind::Unavailable:
        return "Unavailable";
    case Kind::ReadOnly:
        return "ReadOnly";
    case Kind::Replaced:
        return "Replaced";
    case Kind::Displaced:
        return "Displaced";
    }
    return "?";
}

// A failure handed on with more context used to be made anew from its message, and a full disk
// below became a failure of no kind above.
TEST(Status, APrefixKeepsTheKindAndOkStaysOk)
{
    for (Kind kind : { Kind::Other, Kind::DiskFull, Kind::NotFound, Kind::Damaged, Kind::Refused, Kind::Unavailable,
             Kind::ReadOnly, Kind::Replaced, Kind::Displaced }) {
        auto inner = base::Status::error("no room", kind);
        auto outer = inner.withPrefix("cannot save: ").withPrefix("The expense could not be saved: ");
        EXPECT_FALSE(outer.isOk());
        EXPECT_EQ(outer.message(), "The expense could not be saved: cannot save: no room");
        EXPECT_EQ(name(outer.kind()), std::string(name(kind)));

        auto told = inner.withPrefix("cannot save: ").withSuffix("; roll back to continue");
        EXPECT_EQ(told.message(), "cannot save: no room; roll back to continue");
        EXPECT_EQ(name(told.kind()), std::string(name(kind)));

        auto reworded = inner.withMessage("said otherwise");
        EXPECT_FALSE(reworded.isOk());
        EXPECT_EQ(reworded.message(), "said otherwise");
        EXPECT_EQ(name(reworded.kind()), std::string(name(kind)));
    }
    EXPECT_TRUE(base::Status::ok().withPrefix("cannot save: ").isOk());
    EXPECT_EQ(base::Status::ok().withPrefix("cannot save: ").message(), "");
    EXPECT_TRUE(base::Status::ok().withSuffix("; roll back to continue").isOk());
    EXPECT_TRUE(base::Status::ok().withMessage("said otherwise").isOk());
}

TEST(Status, SystemErrorsTellTheirKind)
{
    struct Case {
        int number;
        Kind kind;
    };
    const Case cases[] = {
        { ENOSPC, Kind::DiskFull },
        { EDQUOT, Kind::DiskFull },
        { EFBIG, Kind::DiskFull }, // past the process's file size limit
        { ENOENT, Kind::NotFound },
        { ENOTDIR, Kind::NotFound },
        { EACCES, Kind::Refused },
        { EPERM, Kind::Refused },
        { EROFS, Kind::Refused },
        { ENETUNREACH, Kind::Unavailable },
        { ECONNREFUSED, Kind::Unavailable },
        { ETIMEDOUT, Kind::Unavailable },
        { EIO, Kind::Other },
        { EINVAL, Kind::Other },
        { 0, Kind::Other },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name(base::Status::kindOfSystemError(c.number)), std::string(name(c.kind))) << c.number;
        auto failure = base::Status::systemError("cannot write x", c.number);
        EXPECT_FALSE(failure.isOk()) << c.number;
        EXPECT_EQ(name(failure.kind()), std::string(name(c.kind))) << c.number;
        EXPECT_EQ(failure.message(), "cannot write x: " + std::error_code(c.number, std::generic_category()).message());
    }

    // A std::filesystem call's error code, as it comes.
    std::error_code code;
    (void)std::filesystem::file_size("/nonexistent-folder-of-the-test/file", code);
    ASSERT_TRUE(code);
    auto missing = base::Status::systemError("cannot read the file", code);
    EXPECT_EQ(name(missing.kind()), std::string("NotFound"));
    EXPECT_EQ(missing.message(), "cannot read the file: " + code.message());
}

// An archive used to tell text that is no JSON from JSON past its bounds by comparing the
// reader's message; the reader now says which by the kind (the archive's own answers are
// checked in ArchiveTests).
TEST(Status, JsonFailuresTellDamagedFromRefused)
{
    struct Case {
        const char* text;
        base::JSONLimits limits;
        Kind kind;
    };
    const Case cases[] = {
        { "{\"a\": ", {}, Kind::Damaged }, { "not json", {}, Kind::Damaged },
        { "[[[1]]]", { 1024, 2 }, Kind::Refused }, // nested too deep
        { "[1, 2, 3]", { 4, 64 }, Kind::Refused }, // too long
        { "{\"when\": {\"$date\": \"x\"}}", {}, Kind::Refused }, // a malformed tagged value
    };
    for (const auto& c : cases) {
        base::Status failure;
        std::string problem;
        EXPECT_FALSE(base::Value::fromJSON(c.text, c.limits, failure)) << c.text;
        EXPECT_FALSE(base::Value::fromJSON(c.text, c.limits, &problem)) << c.text;
        EXPECT_EQ(name(failure.kind()), std::string(name(c.kind))) << c.text;
        EXPECT_EQ(failure.message(), problem) << c.text;
    }
    base::Status failure = base::Status::other("left from before");
    EXPECT_TRUE(base::Value::fromJSON("[1]", {}, failure));
    EXPECT_TRUE(failure.isOk());
}

} // namespace

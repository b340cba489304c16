#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Archive.h"

namespace {

using base::Archive;
using base::Decimal;
using base::Value;

Decimal decimal(const char* text)
{
    return *Decimal::fromString(text);
}

struct Item {
    std::string category;
    Decimal amount;
    base::Date time;
    bool isIncome = false;

    void encode(base::ArchiveWriter& writer) const
    {
        writer.encode("category", category);
        writer.encode("amount", amount);
        writer.encode("time", time);
        writer.encode("isIncome", isIncome);
    }
    static std::optional<Item> decode(const base::ArchiveReader& reader)
    {
        Item item;
        item.category = reader.decodeText("category").value_or("");
        item.amount = reader.decodeDecimal("amount").value_or(0);
        item.time = reader.decodeDate("time").value_or(base::Date());
        item.isIncome = reader.decodeBool("isIncome").value_or(false);
        return item;
    }
    bool operator==(const Item&) const = default;
};

struct Summary {
    std::string name;
    std::optional<std::int64_t> accountId; // archived as null when absent
    double share = 0;
    std::vector<Item> items;
    std::optional<Item> latest;
    std::vector<std::string> tags;
    Value::Data icon;

    void encode(base::ArchiveWriter& writer) const
    {
        writer.encode("name", name);
        writer.encode("accountId", accountId);
        writer.encode("share", share);
        writer.encode("items", items);
        writer.encode("latest", latest);
        writer.encode("tags", tags);
        writer.encode("icon", icon);
    }
    static std::optional<Summary> decode(const base::ArchiveReader& reader)
    {
        if (!reader.contains("name"))
            return std::nullopt; // a summary without a name is refused
        Summary summary;
        summary.name = reader.decodeText("name").value_or(""); // a mismatch fails the archive
        summary.accountId = reader.decodeInteger("accountId");
        summary.share = reader.decodeDouble("share").value_or(0);
        summary.items = reader.decodeArray<Item>("items").value_or(std::vector<Item> {});
        summary.latest = reader.decodeRecord<Item>("latest");
        summary.tags = reader.decodeArray<std::string>("tags").value_or(std::vector<std::string> {});
        summary.icon = reader.decodeData("icon").value_or(Value::Data {});
        return summary;
    }
    bool operator==(const Summary&) const = default;
};

Summary sample()
{
    Summary summary;
    summary.name = "Cash";
    summary.share = 0.25;
    summary.items = {
        { "Food", decimal("12.50"), base::Date(1768478400), false },
        { "Salary", decimal("12345678901234567890.123456789012345678"), base::Date(1768482000.5), true },
    };
    summary.latest = summary.items[1];
    summary.tags = { "a", "b" };
    summary.icon = { 0, 1, 2 };
    return summary;
}

// The archive of `summary` as a Value, to tamper with.
Value archivedValue(const Summary& summary)
{
    auto data = Archive::archivedData(summary);
    return *Value::fromJSON(std::string(data.begin(), data.end()));
}

Value::Data dataOf(const Value& value)
{
    auto json = value.toJSON();
    return Value::Data(json.begin(), json.end());
}

TEST(Archive, RecordsRoundTripWithNestedRecordsArraysAndExactDecimals)
{
    auto summary = sample();
    base::Status status = base::Status::other("untouched");
    auto back = Archive::unarchive<Summary>(Archive::archivedData(summary), &status);
    EXPECT_TRUE(status.isOk()) << status.message();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, summary);
    EXPECT_EQ(back->items[1].amount.toString(), "12345678901234567890.123456789012345678");
    EXPECT_EQ(back->accountId, std::nullopt);

    summary.accountId = 42;
    summary.latest.reset();
    auto roots = std::vector<Summary> { summary, sample() };
    auto backArray = Archive::unarchiveArray<Summary>(Archive::archivedData(roots));
    ASSERT_TRUE(backArray);
    EXPECT_EQ(*backArray, roots);
}

TEST(Archive, BytesAreJsonWithTypedFields)
{
    Item item { "Food", decimal("12.50"), base::Date(1768478400), true };
    auto data = Archive::archivedData(item);
    EXPECT_EQ(std::string(data.begin(), data.end()),
        R"({"root":{"amount":{"$decimal":"12.5"},"category":"Food","isIncome":true,"time":{"$date":1768478400.0}},"version":1})");
}

TEST(Archive, FieldOfTheWrongTypeFailsTheWholeArchiveAndNamesIt)
{
    using Fields = Value::Dictionary;
    auto at = [](Value& array, std::size_t index) -> Fields& { return *array.array()->at(index).dictionary(); };
    struct Case {
        std::function<void(Fields& root)> tamper;
        const char* message;
    };
    const Case cases[] = {
        { [](Fields& root) { root["name"] = 5; }, R"("root.name" holds integer, not text)" },
        { [](Fields& root) { root["accountId"] = 1.5; }, R"("root.accountId" holds double, not integer)" },
        { [](Fields& root) { root["share"] = "0.25"; }, R"("root.share" holds text, not double)" },
        { [](Fields& root) { root["items"] = Fields {}; }, R"("root.items" holds dictionary, not array)" },
        { [](Fields& root) { root["items"].array()->at(1) = 3; }, R"("root.items[1]" holds integer, not record)" },
        { [&](Fields& root) { at(root["items"], 1)["amount"] = "12.5"; },
            R"("root.items[1].amount" holds text, not decimal)" },
        { [&](Fields& root) { at(root["items"], 0)["time"] = 1768478400; },
            R"("root.items[0].time" holds integer, not date)" },
        { [](Fields& root) { (*root["latest"].dictionary())["isIncome"] = "YES"; },
            R"("root.latest.isIncome" holds text, not bool)" },
        { [](Fields& root) { root["tags"].array()->at(1) = Value::Array {}; },
            R"("root.tags[1]" holds array, not text)" },
        { [](Fields& root) { root["icon"] = "AAEC"; }, R"("root.icon" holds text, not data)" },
    };
    for (const auto& c : cases) {
        auto archive = archivedValue(sample());
        c.tamper(*(*archive.dictionary())["root"].dictionary());
        base::Status status;
        EXPECT_FALSE(Archive::unarchive<Summary>(dataOf(archive), &status)) << c.message;
        EXPECT_EQ(status.message(), c.message);
    }
}

TEST(Archive, AbsentAndNullFieldsAreNotErrors)
{
    Value archive(Value::Dictionary {
        { "version", 1 }, { "root", Value::Dictionary { { "name", "Bank" }, { "latest", Value() } } } });
    base::Status status;
    auto summary = Archive::unarchive<Summary>(dataOf(archive), &status);
    ASSERT_TRUE(summary) << status.message();
    EXPECT_EQ(summary->name, "Bank");
    EXPECT_EQ(summary->latest, std::nullopt);
    EXPECT_TRUE(summary->items.empty());
}

TEST(Archive, BytesThatAreNoArchiveOrRefusedRecordsFail)
{
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        { "", "The data is not an archive" },
        { "\x01\x02garbage", "The data is not an archive" },
        { R"({"root":{"name":"x"}})", "The data is not an archive" },
        { R"({"version":"1","root":{"name":"x"}})", "The data is not an archive" },
        { R"({"version":2,"root":{"name":"x"}})", "The archive has version 2, newer than this program reads" },
        { R"({"version":1,"root":[{"name":"x"}]})", R"("root" holds array, not record)" },
        { R"({"version":1,"root":{"share":1}})", "The archived record was refused by its type" },
    };
    for (const auto& c : cases) {
        base::Status status;
        EXPECT_FALSE(Archive::unarchive<Summary>(Value::Data(c.bytes.begin(), c.bytes.end()), &status)) << c.bytes;
        EXPECT_EQ(status.message(), c.message) << c.bytes;
    }
    // Hostile bytes are refused with the reason, whatever their nesting or size.
    const std::string deep = std::string(7000, '[') + std::string(7000, ']');
    const std::string deepRoot = R"({"version":1,"root":{"name":)" + deep + "}}";
    const std::string huge
        = R"({"version":1,"root":{"name":")" + std::string(Archive::kDefaultLimits.maxBytes, 'x') + "\"}}";
    const Case bounded[] = {
        { deep, "The data is refused as an archive: it is nested deeper than 128 levels" },
        { deepRoot, "The data is refused as an archive: it is nested deeper than 128 levels" },
        { huge, "The data is refused as an archive: it is larger than 16777216 bytes" },
    };
    for (const auto& c : bounded) {
        base::Status status;
        EXPECT_FALSE(Archive::unarchive<Summary>(Value::Data(c.bytes.begin(), c.bytes.end()), &status));
        EXPECT_EQ(status.message(), c.message);
    }
    // A caller may choose tighter bounds.
    Summary bank;
    bank.name = "Bank";
    auto small = Archive::archivedData(bank);
    base::Status status;
    EXPECT_TRUE(Archive::unarchive<Summary>(small, &status, { small.size(), 3 })) << status.message();
    EXPECT_FALSE(Archive::unarchive<Summary>(small, &status, { small.size() - 1, 3 }));
    EXPECT_EQ(status.message(),
        "The data is refused as an archive: it is larger than " + std::to_string(small.size() - 1) + " bytes");
    EXPECT_FALSE(Archive::unarchive<Summary>(small, &status, { small.size(), 1 }));

    // Without a status to fill in, failure is still just nullopt.
    EXPECT_FALSE(Archive::unarchiveArray<Summary>(Value::Data { '{' }));
}

} // namespace

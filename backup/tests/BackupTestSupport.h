#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"
#include "platform/data/tests/CheckedInsert.h"

#include "store/PurseAppModel.h"
#include "store/StoreContext.h"

namespace backuptest {

// The tests' "now" (the clock the test environment sets) and one day, in seconds.
inline constexpr double kNow = base::testing::kTestEpoch;
inline constexpr double kDay = 86400;

inline base::Decimal dec(const char* text)
{
    return base::Decimal::fromString(text).value();
}

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Opens a store of the PurseApp model at `path` with its context; fails the test when it cannot.
inline std::shared_ptr<data::Context> openStore(const std::filesystem::path& path)
{
    base::Status error;
    std::filesystem::create_directories(path.parent_path());
    auto store = data::Store::open(path, PurseAppModel::model(), error);
    EXPECT_TRUE(store) << error.message();
    return store ? data::Context::make(store) : nullptr;
}

// Every row of every table as one sorted text: "Entity: key=value, ..." per row, with each to-one
// relationship written as the identity of the row it points at (an account's accountId, another
// row's insert stamp), so that dumps of two stores compare by content, not by row keys.
inline std::string dump(data::Context& context)
{
    std::vector<std::string> lines;
    for (const auto& entity : context.model().entities()) {
        data::FetchRequest request { entity->name() };
        base::Status error;
        for (const auto& row : context.executeFetchEx(request, error)) {
            std::string line = entity->name() + ":";
            for (const auto& attribute : entity->attributes())
                line += " " + attribute.name + "=" + row->valueForKey(attribute.name).description();
            for (const auto* relationship : entity->toOneRelationships()) {
                auto target = row->object(relationship->name);
                std::string identity = !target          ? "none"
                    : target->entityName() == "Account" ? target->text("accountId")
                                                        : target->text("unixTimeStamp");
                line += " " + relationship->name + "->" + identity;
            }
            lines.push_back(line);
        }
        EXPECT_TRUE(error.isOk()) << error.message();
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// A live store in the test's Documents folder, installed as the app context, and helpers that
// write rows directly (no calendar, no cached totals: the merge's own totals are checked apart).
class LiveStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        livePath = base::Paths::documents() / "PurseApp.sqlite";
        context = openStore(livePath);
        ASSERT_TRUE(context);
        StoreContext::set(context);
    }

    void TearDown() override { StoreContext::set(nullptr); }

    static std::shared_ptr<data::Object> account(data::Context& in, const std::string& name,
        const std::string& accountId, const std::string& modifiedTime = "1700000000")
    {
        auto row = data::testing::insertChecked(in, "Account");
        if (!row)
            return nullptr;
        row->setValue("name", name);
        row->setValue("accountId", accountId);
        row->setValue("currencyCode", "USD");
        row->setValue("creationDate", base::Date(1700000000));
        row->setValue("isDefault", 0);
        row->setValue("unixTimeStamp", "1700000000");
        row->setValue("modifiedTime", modifiedTime);
        return row;
    }

    static std::shared_ptr<data::Object> transaction(data::Context& in, const char* entity,
        const std::shared_ptr<data::Object>& owner, const char* amount, const std::string& category, double date,
        const std::string& stamp, const std::string& comments = "")
    {
        auto row = data::testing::insertChecked(in, entity);
        if (!row)
            return nullptr;
        row->setValue("amount", dec(amount));
        row->setValue("category", category);
        row->setValue("date", base::Date(date));
        row->setValue("creationDate", base::Date(date));
        row->setValue("comments", comments);
        row->setValue("notification", "None");
        row->setValue("unixTimeStamp", stamp);
        row->setValue("modifiedTime", stamp);
        row->setValue("account", owner);
        return row;
    }

    std::size_t countOf(data::Context& in, const char* entity)
    {
        data::FetchRequest request { entity };
        base::Status error;
        auto count = in.countForFetchRequest(request, error);
        EXPECT_TRUE(error.isOk()) << error.message();
        return static_cast<std::size_t>(count.value_or(0));
    }

    std::filesystem::path livePath;
    std::shared_ptr<data::Context> context;
};

} // namespace backuptest

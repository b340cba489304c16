#include "accounts/AccountReordering.h"
#include "store/AccountManager.h"
#include "store/tests/StoreTestSupport.h"

namespace {

using storetest::StoreTest;

class AccountOrder : public StoreTest {
protected:
    // "A1 B2 C3": the order as stored.
    std::string order()
    {
        std::string result;
        auto records = AccountReordering().getAll().value_or(std::vector<AccountOrderData> {});
        for (const auto& record : records)
            result += (result.empty() ? "" : " ") + record.name + std::to_string(record.index);
        return result;
    }

    void seed(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_TRUE(AccountReordering().appendAccount(std::string(name) + "-id", name).isOk());
    }

    std::string stampOf(const std::string& name)
    {
        auto records = AccountReordering().getAll().value_or(std::vector<AccountOrderData> {});
        for (const auto& record : records) {
            if (record.name == name)
                return record.modifiedDate;
        }
        return "";
    }
};

TEST_F(AccountOrder, SeedingNumbersByNameAndAppendsNewcomers)
{
    EXPECT_FALSE(AccountReordering().getAll());
    makeAccount("Cash");
    makeAccount("Bank");
    ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
    EXPECT_EQ(order(), "Bank1 Cash2");
    // Accounts restored later go after the existing ones, never onto a taken position.
    makeAccount("Alpha");
    ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
    EXPECT_EQ(order(), "Bank1 Cash2 Alpha3");
    EXPECT_TRUE(AccountReordering().isExist("Alpha-id"));
    ASSERT_TRUE(AccountReordering().appendAccount("Dora-id", "Dora").isOk());
    EXPECT_EQ(order(), "Bank1 Cash2 Alpha3 Dora4");
}

TEST_F(AccountOrder, MovesTakeTheAccountOutAndInsertItAtItsNewPlace)
{
    struct Case {
        int from;
        int to;
        const char* expected;
    };
    const Case cases[] = {
        { 3, 2, "A1 C2 B3" },
        { 1, 2, "B1 A2 C3" },
        { 1, 3, "B1 C2 A3" },
        { 3, 1, "C1 A2 B3" },
        { 2, 2, "A1 B2 C3" },
    };
    for (const auto& c : cases) {
        auto records = AccountReordering().getAll().value_or(std::vector<AccountOrderData> {});
        for (const auto& record : records)
            ASSERT_TRUE(AccountReordering().remove(record.accountId).isOk());
        seed({ "A", "B", "C" });
        ASSERT_TRUE(AccountReordering().moveAccountIndex(c.from, c.to).isOk());
        EXPECT_EQ(order(), c.expected) << c.from << " to " << c.to;
    }
}

TEST_F(AccountOrder, OnlyRecordsThatMoveGetANewStamp)
{
    seed({ "A", "B", "C", "D" });
    auto before = stampOf("A");
    base::Clock::advance(60);
    ASSERT_TRUE(AccountReordering().moveAccountIndex(4, 2).isOk());
    EXPECT_EQ(order(), "A1 D2 B3 C4");
    EXPECT_EQ(stampOf("A"), before);
    for (const char* name : { "B", "C", "D" })
        EXPECT_NE(stampOf(name), before) << name;
}

TEST_F(AccountOrder, DeletionClosesTheGapAndLaterMovesHold)
{
    seed({ "A", "B", "C", "D" });
    ASSERT_TRUE(AccountReordering().remove("B-id").isOk());
    EXPECT_EQ(order(), "A1 C2 D3");
    ASSERT_TRUE(AccountReordering().moveAccountIndex(3, 1).isOk());
    EXPECT_EQ(order(), "D1 A2 C3");
    ASSERT_TRUE(AccountReordering().appendAccount("E-id", "E").isOk());
    ASSERT_TRUE(AccountReordering().moveAccountIndex(1, 4).isOk());
    EXPECT_EQ(order(), "A1 C2 E3 D4");
}

TEST_F(AccountOrder, RefusedMovesChangeNothing)
{
    seed({ "A", "B", "C" });
    for (auto [from, to] : { std::pair { 0, 1 }, { 1, 4 }, { 4, 1 }, { -1, -1 } })
        EXPECT_FALSE(AccountReordering().moveAccountIndex(from, to).isOk()) << from << " to " << to;
    poisonNextSave();
    EXPECT_FALSE(AccountReordering().moveAccountIndex(1, 3).isOk());
    EXPECT_EQ(order(), "A1 B2 C3");
    EXPECT_FALSE(context->hasChanges());
}

// A move by account takes the target's place as it is when the move is saved: moves saved one
// after another each find the positions the ones before them left. An account without a record
// moves nothing.
TEST_F(AccountOrder, AMoveByAccountTakesTheTargetsPlaceAsItIsThen)
{
    seed({ "A", "B", "C", "D" });
    ASSERT_TRUE(AccountReordering().moveAccountToPlaceOf("D-id", "A-id").isOk());
    EXPECT_EQ(order(), "D1 A2 B3 C4");
    ASSERT_TRUE(AccountReordering().moveAccountToPlaceOf("B-id", "A-id").isOk());
    EXPECT_EQ(order(), "D1 B2 A3 C4");
    ASSERT_TRUE(AccountReordering().moveAccountToPlaceOf("D-id", "C-id").isOk());
    EXPECT_EQ(order(), "B1 A2 C3 D4");
    for (auto [moved, target] : { std::pair { "gone-id", "A-id" }, { "A-id", "gone-id" } })
        EXPECT_FALSE(AccountReordering().moveAccountToPlaceOf(moved, target).isOk()) << moved << " to " << target;
    EXPECT_EQ(order(), "B1 A2 C3 D4");
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(AccountOrder, DuplicatesFromARestoreKeepTheNewestRecordEach)
{
    // Copies of one account that are not next to each other used to survive the clean-up.
    base::Clock::set(base::Date(1700000000));
    ASSERT_TRUE(AccountReordering().add({ "A-id", "A old", 1, "" }).isOk());
    ASSERT_TRUE(AccountReordering().add({ "B-id", "B", 2, "" }).isOk());
    ASSERT_TRUE(AccountReordering().add({ "C-id", "C old", 3, "" }).isOk());
    base::Clock::advance(10);
    ASSERT_TRUE(AccountReordering().add({ "C-id", "C", 3, "" }).isOk());
    ASSERT_TRUE(AccountReordering().add({ "A-id", "A", 4, "" }).isOk());
    auto surplus = AccountReordering().getDuplicateAccountOrder();
    std::string names;
    for (const auto& record : surplus)
        names += record.name + ";";
    EXPECT_EQ(names, "C old;A old;");
    ASSERT_TRUE(AccountReordering().deleteDuplicateAccountOrder().isOk());
    EXPECT_EQ(order(), "B1 C2 A3");
    EXPECT_TRUE(AccountReordering().getDuplicateAccountOrder().empty());
}

TEST_F(AccountOrder, AccountListFollowsTheOrder)
{
    auto cash = makeAccount("Cash");
    auto bank = makeAccount("Bank");
    ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
    ASSERT_TRUE(AccountReordering().moveAccountIndex(2, 1).isOk());
    auto ordered = AccountManager().getAccountOrder();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0], cash);
    EXPECT_EQ(ordered[1], bank);
}

} // namespace

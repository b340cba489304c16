#include "store/detail/TotalsFold.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/base/Decimal.h"

#include "store/detail/Fetch.h"
#include "store/detail/TransactionRows.h"

namespace store::detail {

namespace {

    const TransactionKind* const kKinds[2] = { &kIncomeKind, &kExpenseKind };

    std::int64_t keyOf(const data::Value& value)
    {
        const auto* key = value.integer();
        return key ? *key : 0;
    }

    // The digests of the kind's rows per account: of the rows above `above`, or of every row.
    base::Status digestsOf(const std::shared_ptr<data::Context>& context, const TransactionKind& kind,
        std::optional<std::int64_t> above, FoldedRows::Digests& digests)
    {
        data::FetchRequest request { std::string(kind.entity) };
        request.setRowKeysAbove(above);
        request.setPropertiesToFetch(
            { "account", { "digest", data::Expression::digest({ "account", "date", "amount" }) } });
        request.setPropertiesToGroupBy({ "account" });
        base::Status error;
        auto rows = context->executeValueRowsFetchEx(request, error);
        if (!error.isOk())
            return error.withPrefix("The " + std::string(kind.entity) + " rows could not be read: ");
        digests.clear();
        for (std::size_t row = 0; row < rows.size(); ++row)
            digests[keyOf(rows.at(row, 0))] = keyOf(rows.at(row, 1));
        return {};
    }

    // Digests of rows apart add up (wrapping around) to the digest of them together.
    std::int64_t plus(std::int64_t a, std::int64_t b)
    {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    }
    std::int64_t minus(std::int64_t a, std::int64_t b)
    {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
    }

    // What one kind's rows above its mark bring: the sums another program added per account, the
    // new mark, and whether a row the context inserted is gone.
    struct Appended {
        std::map<std::int64_t, base::Decimal> added; // per account, of rows dated before the boundary
        std::int64_t upTo = 0;
        std::size_t rows = 0;
        bool ownRowGone = false;
    };

    base::Status readAppended(const std::shared_ptr<data::Context>& context, const TransactionKind& kind,
        std::int64_t above, base::Date boundary, Appended& appended)
    {
        const auto own = context->savedInsertKeys(kind.entity);
        std::set<std::int64_t> ownLeft(own.begin(), own.end());
        data::FetchRequest request { std::string(kind.entity) };
        request.setRowKeysAbove(above);
        request.setPropertiesToFetch({ data::FetchProperty::rowKey("key"), "account", "date", "amount" });
        base::Status error;
        auto rows = context->executeValueRowsFetchEx(request, error);
        if (!error.isOk())
            return error.withPrefix("The new " + std::string(kind.entity) + " rows could not be read: ");
        appended.upTo = above;
        appended.rows = rows.size();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const std::int64_t key = keyOf(rows.at(row, 0));
            appended.upTo = std::max(appended.upTo, key);
            if (ownLeft.erase(key) > 0)
                continue; // counted when the context inserted it
            const auto* date = rows.at(row, 2).date();
            const auto* amount = rows.at(row, 3).decimal();
            if (!date || !amount || !(*date < boundary))
                continue;
            auto& sum = appended.added[keyOf(rows.at(row, 1))];
            sum = sum + *amount;
        }
        // A key of the context's below the mark is a key reused after a deletion: it is no row above
        // the mark, and the digests below tell what became of it.
        appended.ownRowGone
            = std::any_of(ownLeft.begin(), ownLeft.end(), [&](std::int64_t key) { return key > above; });
        return {};
    }

} // namespace

base::Status TotalsFold::counted(const std::shared_ptr<data::Context>& context, FoldedRows& rows)
{
    rows = FoldedRows {};
    rows.dataVersion = context->dataVersion();
    for (int kind = 0; kind < 2; ++kind) {
        context->keepSavedInsertKeys(kKinds[kind]->entity);
        base::Status error;
        auto last = context->lastRowKey(kKinds[kind]->entity, error);
        if (!last)
            return error.withPrefix("The " + std::string(kKinds[kind]->entity) + " rows could not be read: ");
        rows.countedUpTo[kind] = *last;
    }
    return {};
}

bool TotalsFold::isCurrent(const std::shared_ptr<data::Context>& context, const FoldedRows& rows)
{
    return context->dataVersion() == rows.dataVersion;
}

base::Status TotalsFold::fold(const std::shared_ptr<data::Context>& context, const FoldedRows& rows,
    base::Date boundary, FoldedRows& next, FoldReport& report)
{
    report = FoldReport {};
    next = rows;
    next.dataVersion = context->dataVersion();
    const bool elsewhere = next.dataVersion != rows.dataVersion;
    bool sumAll = false;
    std::set<std::int64_t> summed[2]; // per kind: the accounts whose rows changed below the mark
    Appended appended[2];
    for (int kind = 0; kind < 2; ++kind) {
        const auto& rowKind = *kKinds[kind];
        if (auto status = readAppended(context, rowKind, rows.countedUpTo[kind], boundary, appended[kind]); !status)
            return status;
        report.appendedRows += appended[kind].rows;
        next.countedUpTo[kind] = appended[kind].upTo;
        sumAll = sumAll || appended[kind].ownRowGone;
        FoldedRows::Digests above;
        if (auto status = digestsOf(context, rowKind, rows.countedUpTo[kind], above); !status)
            return status;
        if (!elsewhere) {
            // Only the context's own commits since: its rows are counted, and the digests below the
            // mark, when it changed rows there, are told apart at the next fold from another's.
            if (next.digests[kind]) {
                for (const auto& [account, digest] : above)
                    (*next.digests[kind])[account] = plus((*next.digests[kind])[account], digest);
            }
            continue;
        }
        FoldedRows::Digests all;
        if (auto status = digestsOf(context, rowKind, std::nullopt, all); !status)
            return status;
        if (!rows.digests[kind]) {
            sumAll = true;
        } else {
            std::set<std::int64_t> accounts;
            for (const auto& [account, digest] : all)
                accounts.insert(account);
            for (const auto& [account, digest] : *rows.digests[kind])
                accounts.insert(account);
            for (auto account : accounts) {
                auto value = [](const FoldedRows::Digests& digests, std::int64_t key) {
                    auto found = digests.find(key);
                    return found == digests.end() ? std::int64_t(0) : found->second;
                };
                const auto below = minus(value(all, account), value(above, account));
                if (below != value(*rows.digests[kind], account))
                    summed[kind].insert(account);
            }
        }
        next.digests[kind] = std::move(all);
    }

    base::Status error;
    auto accounts = fetchObjects(context, "Account", std::nullopt, {}, error);
    if (!error.isOk())
        return error.withPrefix("The accounts could not be read: ");
    for (const auto& account : accounts) {
        bool summedAccount = false;
        for (int kind = 0; kind < 2; ++kind) {
            const auto& rowKind = *kKinds[kind];
            const auto current = account->decimal(rowKind.totalKey);
            auto total = current;
            if (sumAll || summed[kind].contains(account->id())) {
                total = TransactionRows(rowKind).sumForAccount(
                    account, data::Predicate::format("date < %@ AND account = %@", { boundary, account }), error);
                if (!error.isOk())
                    return error.withPrefix("The totals of " + account->text("name") + " could not be summed: ");
                summedAccount = true;
            } else if (auto added = appended[kind].added.find(account->id()); added != appended[kind].added.end()) {
                total = total + added->second;
            }
            if (total != current)
                account->setValue(rowKind.totalKey, total);
        }
        if (summedAccount)
            report.summedAccounts.push_back(account->id());
    }
    std::sort(report.summedAccounts.begin(), report.summedAccounts.end());
    return {};
}

} // namespace store::detail

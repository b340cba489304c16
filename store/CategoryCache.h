#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/NoDestructor.h"
#include "platform/data/Context.h"

#include "store/TransactionSide.h"

// The categories as the lists show them beside their rows (History and its search, the recent
// lists, the dashboard, the reports): each one's name, group and icon index, by exact name
// (letter case counting). Each side's table is read from the app's context (StoreContext) once,
// and again after the store announced a change (StoreEvents::announcedSaves: every save of the
// app, a restore, and the commits of other programs the context has folded in). Showing a row
// thus asks the store nothing; only the first lookup after a change reads the table, in one fetch.
//
// Of two rows of one name the older one (the lower row key) counts, as a lookup by name in the
// store finds it. A table read while the context held unsaved changes serves that call only and is
// read again at the next.
//
// Threads: any. A table is read under the context's own lock and never under the cache's, so a
// caller may hold the context's lock; a lookup in a current table takes no lock of the context.
// Tables are immutable once read; a caller may keep one as long as it likes.
class CategoryCache {
public:
    struct Category {
        std::string name;
        std::string group;
        std::int64_t iconIdx = 0; // 0 for a row without one
    };

    // One side's categories as read at one moment, in name order (bytewise, as the store sorts),
    // each name once.
    class Table {
    public:
        // The category named exactly `name`, or nullptr.
        const Category* find(std::string_view name) const;
        const std::map<std::string, Category, std::less<>>& byName() const { return byName_; }

    private:
        friend class CategoryCache;
        std::weak_ptr<data::Context> context_;
        std::uint64_t saves_ = 0; // StoreEvents::announcedSaves() before the read
        bool keep_ = false; // false when read with unsaved changes pending, or when the read failed
        std::map<std::string, Category, std::less<>> byName_;
    };
    using TablePtr = std::shared_ptr<const Table>;

    static CategoryCache& shared();

    // The side's category named exactly `name` in the app's context; nothing when no row has that
    // name, or when no context is set.
    std::optional<Category> find(TransactionSide side, std::string_view name);
    // The side's table of the app's context, read when it is not current; nullptr without a
    // context.
    TablePtr table(TransactionSide side);
    // The side's table of `context` for a list built from it: the kept one when `context` is the
    // app's and holds no unsaved changes, else read afresh (unsaved changes are seen, as by every
    // other read of the list). nullptr without a context.
    TablePtr table(TransactionSide side, const std::shared_ptr<data::Context>& context);
    // Reads both tables of the app's context unless they are current, so that rows configured
    // afterwards find them read; for a list's loader, off the main thread.
    void load();

private:
    friend class base::NoDestructor<CategoryCache>; // made once, by shared()
    CategoryCache() = default;

    static bool isCurrent(const Table& table, const std::shared_ptr<data::Context>& context);
    static TablePtr read(TransactionSide side, const std::shared_ptr<data::Context>& context);

    std::mutex mutex_;
    TablePtr tables_[2]; // by side, Income then Expense; guarded by mutex_
};

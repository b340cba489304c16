#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/PurseAppModel.h"

// What a save refers to that must still be in the store when the save is written: the account it
// books into (both accounts of a transfer) and the category it is filed under. Another program may
// delete either at any time; a row written against one that is gone belongs to no account, and no
// screen shows or counts it.
//
// The checks read the store file itself, not what the context remembers, so they are meant to run
// inside the save's own write transaction (data::Context::performWriting): what another program
// deleted before it is seen, and nothing it deletes can come between the check and the commit.
// An account is there when a row with its key still carries its stable identity (accountId), so a
// key taken again by a new account does not count; a category when a category of its kind has its
// name, as rows refer to categories by name.
//
// Threads: the caller's, under the context's lock.
class StoredReferences {
public:
    // What is gone, named as the form showed it.
    struct Missing {
        enum class What { Account, Category };
        What what = What::Account;
        std::string name;

        bool operator==(const Missing&) const = default;
    };
    enum class CategoryKind { Income, Expense };

    // Ok when the account is in the store; NotFound, with `missing` set (when given), when another
    // program deleted it; the read failure when the store could not be read.
    [[nodiscard]] static base::Status checkAccount(
        data::Context& context, const std::shared_ptr<AccountRecord>& account, Missing* missing = nullptr);
    // The same for a category of the kind, by name.
    [[nodiscard]] static base::Status checkCategory(
        data::Context& context, CategoryKind kind, const std::string& name, Missing* missing = nullptr);

    // The refusal of a save that refers to what is gone (NotFound); its message is for the log.
    static base::Status refusal(const Missing& missing);

    // Test seam: when set, called on the checking thread after each check that found what it
    // looked for, where another program's delete would come between the check and the save's
    // commit. An empty function removes it.
    static void setAfterCheckForTesting(std::function<void()> hook);
};

#pragma once

#include <cstddef>
#include <memory>

#include "platform/data/Model.h"
#include "platform/data/Object.h"

// The entity classes of the bookkeeping store. They have no behaviour of their own: each is a
// live row of the object store, read and written by attribute name. The account entity is named
// "Account"; every other class shares its entity's name.
using AccountRecord = data::Object;
using Income = data::Object;
using Expense = data::Object;
using ExpenseCategory = data::Object;
using IncomeCategory = data::Object;
using FrequentExpenseCategoryRecord = data::Object;
using FrequentIncomeCategoryRecord = data::Object;
using AccountOrderRecord = data::Object;
using UserDetails = data::Object;
using RecurringTransactions = data::Object;
using RecurringAccountTransfer = data::Object;

// The data model "PurseApp": accounts, incomes and expenses, the category tables and their use
// counters, the account order, the user-details row, the two recurring template entities, the
// recurring saves' claims (never committed) and the day the cached totals count up to.
// Built once and shared read-only; any thread.
class PurseAppModel {
public:
    // 1: the first version. 2: incomes, expenses and both template entities gain
    // RowStamps::kIdentityKey (rows of older stores have none until a backup gives them one).
    // 3: the RecurringClaim entity, whose table stays empty.
    // 4: incomes and expenses gain an index over (account, date) for the period queries.
    // 5: incomes and expenses gain isOpeningBalance (0 on every older row).
    // 6: the BalanceDay entity, one row: the day the cached account totals count up to.
    static constexpr int kVersion = 6;

    // The most bytes one text of the store may hold (a note, a name, a category). Comments are the
    // longest texts a person types, and this leaves them room for pages; the store refuses a
    // longer one, every text field of the app stops at it, and a backup holding one is refused
    // (and never made).
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    // The shared, finished model.
    static std::shared_ptr<const data::Model> model();
    // Declares the entities, and the bound of their texts, into a model that is not finished yet
    // (tests extend it).
    static void addEntities(data::Model& model);
};

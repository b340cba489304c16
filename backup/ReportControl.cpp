#include "backup/ReportControl.h"

#include <algorithm>
#include <system_error>

#include "backup/ExportRecord.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "store/StorePreferences.h"
#include "store/VXDateTimeUtils.h"

namespace {

enum class Kinds { None, Both, IncomeOnly, ExpenseOnly };

Kinds kindsOf(const std::string& transactionType)
{
    if (transactionType == "All")
        return Kinds::Both;
    if (transactionType == "Income")
        return Kinds::IncomeOnly;
    if (transactionType == "Expense")
        return Kinds::ExpenseOnly;
    return Kinds::None;
}

// The period's range [start, end) and, where it has one of its own, its caption.
struct Period {
    bool isEverything = false; // "All": no start
    base::Date start;
    base::Date end;
    std::string caption;
};

Period periodFor(const std::string& name, base::Date startDate, base::Date endDate)
{
    const VXDateTimeUtils utils;
    const base::Date now = base::Clock::now();
    const auto validate
        = StorePreferences::canShowUpcomingTransactions() ? ValidateWithCurrentDate::No : ValidateWithCurrentDate::Yes;
    const bool capped = validate == ValidateWithCurrentDate::Yes;
    if (name == "All")
        return { true, {}, capped ? now : base::Date(), {} };
    if (name == "This Week") {
        auto bounds = utils.getWeekStartDateAndEndDateForDate(now, validate);
        return { false, bounds.startDate, bounds.endDate, bounds.datestring };
    }
    if (name == "This Month") {
        auto bounds = utils.getMonthStartEndForDate(now, validate);
        return { false, bounds.startDate, bounds.endDate, base::DateFormatter("MMMM-yyyy").stringFromDate(now) };
    }
    if (name == "This Year" || name == "This Financial Year") {
        auto bounds = utils.getFinancialYearStartEndForDate(now, validate);
        return { false, bounds.startDate, bounds.endDate, bounds.datestring };
    }
    return { false, utils.stripTimeFromDate(startDate), utils.stripTimeFromDate(utils.addDays(1, endDate)),
        utils.mediumStringFromDate(startDate) + " - " + utils.mediumStringFromDate(endDate) };
}

std::vector<std::shared_ptr<data::Object>> before(std::vector<std::shared_ptr<data::Object>> rows, base::Date end)
{
    std::erase_if(rows, [end](const auto& row) { return !(row->date("date") < end); });
    return rows;
}

HistoryResult gather(const std::shared_ptr<AccountRecord>& account, const Period& period, Kinds kinds)
{
    const HistoryControl history;
    HistoryResult result;
    if (period.isEverything) {
        result = kinds == Kinds::Both    ? history.getAllHistoryForAccount(account)
            : kinds == Kinds::IncomeOnly ? history.getAllIncomeHistoryForAccount(account)
                                         : history.getAllExpenseHistoryForAccount(account);
        if (!StorePreferences::canShowUpcomingTransactions()) {
            result.income = before(std::move(result.income), period.end);
            result.expense = before(std::move(result.expense), period.end);
        }
        return result;
    }
    switch (kinds) {
    case Kinds::Both:
        return history.getHistoryForDateRangewithStartDate(period.start, period.end, account);
    case Kinds::IncomeOnly:
        return history.getIncomeHistoryForDateRangewithStartDate(period.start, period.end, account);
    case Kinds::ExpenseOnly:
        return history.getExpenseHistoryForDateRangewithStartDate(period.start, period.end, account);
    case Kinds::None:
        break;
    }
    return result;
}

// Appends `text` as valid UTF-8 without NUL: a NUL, and each maximal part of a sequence that is not
// UTF-8 (a stray continuation byte, a cut-off or overlong sequence, a surrogate), becomes U+FFFD,
// the way Unicode recommends replacing them.
void appendCleanUtf8(std::string& out, std::string_view text)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead != 0 && lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The sequence's length and the range its second byte must fall in.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        std::size_t valid = length == 0 ? 0 : 1;
        while (valid > 0 && valid < length && i + valid < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + valid]);
            if (next < (valid == 1 ? low : 0x80) || next > (valid == 1 ? high : 0xBF))
                break;
            ++valid;
        }
        if (length != 0 && valid == length) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            i += std::max<std::size_t>(valid, 1);
        }
    }
}

std::string withoutCommas(std::string text)
{
    std::erase(text, ',');
    return text;
}

} // namespace

HistoryResult ReportControl::getRecordsForAccount(const std::shared_ptr<AccountRecord>& account,
    const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate) const
{
    auto kinds = kindsOf(transactionType);
    if (kinds == Kinds::None || !account)
        return {};
    return gather(account, periodFor(period, startDate, endDate), kinds);
}

std::string ReportControl::processStringForCSV(std::string_view text) const
{
    std::string field;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field = "'";
    appendCleanUtf8(field, text);
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ReportControl::csvTextForAccount(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
    const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate) const
{
    base::DateFormatter medium;
    medium.setDateStyle(base::DateStyle::Medium);
    const Period range = periodFor(period, startDate, endDate);
    const Kinds kinds = kindsOf(transactionType);
    std::string text;
    for (const auto& account : accounts) {
        // 1. The rows, incomes first, then in date order (a stable sort keeps that order for
        //    rows of the same moment).
        HistoryResult rows = kinds == Kinds::None ? HistoryResult {} : gather(account, range, kinds);
        std::vector<ExportRecord> records;
        records.reserve(rows.income.size() + rows.expense.size());
        base::Decimal incomeTotal, expenseTotal;
        for (const auto& [list, type] :
            { std::pair { &rows.income, "income" }, std::pair { &rows.expense, "expense" } }) {
            for (const auto& row : *list) {
                ExportRecord record { account->text("name"), row->date("date"), row->text("category"),
                    row->decimal("amount"), row->text("comments"), type };
                (record.transactionType_ == "income" ? incomeTotal : expenseTotal) += record.amount_;
                records.push_back(std::move(record));
            }
        }
        std::stable_sort(records.begin(), records.end(),
            [](const ExportRecord& a, const ExportRecord& b) { return a.date_ < b.date_; });

        // 2. The period's caption; "All" runs from the account's start to now, stretched to the
        //    rows it holds.
        std::string caption = range.caption;
        if (range.isEverything) {
            base::Date first = account->date("creationDate");
            base::Date last = base::Clock::now();
            if (!records.empty()) {
                first = std::min(first, records.front().date_);
                last = std::max(last, records.back().date_);
            }
            caption = medium.stringFromDate(first) + " - " + medium.stringFromDate(last);
        }

        // 3. The block.
        const std::string periodLine = "Duration," + processStringForCSV(caption) + ",,,\n";
        text += "Account," + processStringForCSV(account->text("name")) + ",,,\n";
        text += periodLine;
        text += "Transaction Type," + processStringForCSV(transactionType) + ",,,\n";
        text += "\n";
        text += "Category,Income,Expense,Transaction Date,Comments\n";
        for (const auto& record : records) {
            const bool isIncome = record.transactionType_ == "income";
            const std::string amount = record.amount_.toString();
            text += processStringForCSV(record.category_) + "," + (isIncome ? amount : "") + ","
                + (isIncome ? "" : amount) + "," + withoutCommas(medium.stringFromDate(record.date_)) + ","
                + processStringForCSV(record.comments_) + "\n";
        }
        text += periodLine;
        text += "\n";
        text += "Total Income," + incomeTotal.toString() + ",,,\n";
        text += "Total Expense," + expenseTotal.toString() + ",,,\n";
        if (incomeTotal == expenseTotal)
            text += "Net Balance,0.0,,,\n";
        else if (incomeTotal < expenseTotal)
            text += "Net Balance," + (expenseTotal - incomeTotal).toString() + ",DR,,\n";
        else
            text += "Net Balance," + (incomeTotal - expenseTotal).toString() + ",CR,,\n";
        text += "\n\n\n\n";
    }
    return text;
}

base::Status ReportControl::generateCSVForAccount(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
    const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate) const
{
    const auto path = applicationDocumentsDirectory() / kFileName;
    auto status
        = base::AtomicFile::write(path, csvTextForAccount(accounts, period, transactionType, startDate, endDate));
    if (!status) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        base::log("CSV export failed: " + status.message());
    }
    return status;
}

std::filesystem::path ReportControl::applicationDocumentsDirectory() const
{
    return base::Paths::documents();
}

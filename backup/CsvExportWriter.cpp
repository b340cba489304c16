#include "backup/CsvExportWriter.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "platform/base/AtomicFile.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/data/Context.h"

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
    auto calendar = base::Calendar::current();
    return { false, calendar.startOfDay(startDate), calendar.startOfNextDay(endDate),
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

// Appends the field as processStringForCSV() writes it; plain text (printable ASCII that needs
// neither quotes nor a guard against formulas), the usual case, goes straight in.
void appendField(std::string& out, const CsvExportWriter& control, std::string_view text)
{
    const bool plain = (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos)
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != ',' && c != '"'; });
    if (plain)
        out += text;
    else
        out += control.processStringForCSV(text);
}

std::string withoutCommas(std::string text)
{
    std::erase(text, ',');
    return text;
}

// One account's rows of one kind in the period, oldest first (rows of one moment as stored), as
// the four values the file needs: the export reads them once, into one table, and keeps no object
// or dictionary per row.
class KindRows {
public:
    KindRows() = default;
    explicit KindRows(data::ValueRows table)
        : table_(std::move(table))
        , date_(table_.columnIndex("date"))
        , category_(table_.columnIndex("category"))
        , amount_(table_.columnIndex("amount"))
        , comments_(table_.columnIndex("comments"))
    {
    }

    std::size_t size() const { return table_.size(); }
    base::Date date(std::size_t row) const
    {
        const auto* date = value(row, date_).date();
        return date ? *date : base::Date();
    }
    base::Decimal amount(std::size_t row) const
    {
        const auto* amount = value(row, amount_).decimal();
        return amount ? *amount : base::Decimal();
    }
    const std::string& category(std::size_t row) const { return text(row, category_); }
    const std::string& comments(std::size_t row) const { return text(row, comments_); }

    // The sum of the rows' amounts; nothing when it passes the largest amount.
    std::optional<base::Decimal> sum() const
    {
        base::Decimal total;
        for (std::size_t row = 0; row < size(); ++row) {
            auto sum = total.adding(amount(row));
            if (!sum)
                return std::nullopt;
            total = *sum;
        }
        return total;
    }

private:
    const data::Value& value(std::size_t row, int column) const
    {
        static const base::NoDestructor<data::Value> none;
        return column < 0 ? *none : table_.at(row, static_cast<std::size_t>(column));
    }
    const std::string& text(std::size_t row, int column) const
    {
        static const base::NoDestructor<std::string> none;
        const auto* text = value(row, column).text();
        return text ? *text : *none;
    }

    data::ValueRows table_;
    int date_ = -1;
    int category_ = -1;
    int amount_ = -1;
    int comments_ = -1;
};

KindRows fetchRows(
    const char* entity, const std::shared_ptr<AccountRecord>& account, const Period& period, base::Status& error)
{
    auto context = account ? account->context() : nullptr;
    if (!context)
        return {};
    data::FetchRequest request { entity };
    if (!period.isEverything) {
        const auto start = base::Calendar::current().startOfDay(period.start);
        request.setPredicate(
            data::Predicate::format("account = %@ AND date >= %@ AND date < %@", { account, start, period.end }));
    } else if (!StorePreferences::canShowUpcomingTransactions()) {
        request.setPredicate(data::Predicate::format("account = %@ AND date < %@", { account, period.end }));
    } else {
        request.setPredicate(data::Predicate::format("account = %@", { account }));
    }
    request.setSortDescriptors({ { "date", true } });
    request.setPropertiesToFetch({ "date", "category", "amount", "comments" });
    KindRows rows(context->executeValueRowsFetchEx(request, error));
    if (!error)
        error = error.withPrefix(std::string("cannot read the ") + entity + " rows: ");
    return rows;
}

// The medium date text of a row's day, without commas ("Jan 2 2026"). Rows come in date order,
// so each day is formatted once, not each row.
class DayTexts {
public:
    explicit DayTexts(const base::DateFormatter& formatter)
        : formatter_(formatter)
    {
    }

    const std::string& textFor(base::Date date)
    {
        if (hasDay_ && !(date < dayStart_) && date < dayEnd_)
            return text_;
        dayStart_ = calendar_.startOfDay(date);
        dayEnd_ = calendar_.startOfNextDay(date);
        text_ = withoutCommas(formatter_.stringFromDate(date));
        hasDay_ = true;
        return text_;
    }

private:
    const base::DateFormatter& formatter_;
    const base::Calendar calendar_;
    bool hasDay_ = false;
    base::Date dayStart_;
    base::Date dayEnd_;
    std::string text_;
};

} // namespace

HistoryResult CsvExportWriter::getRecordsForAccount(const std::shared_ptr<AccountRecord>& account,
    const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate) const
{
    auto kinds = kindsOf(transactionType);
    if (kinds == Kinds::None || !account)
        return {};
    return gather(account, periodFor(period, startDate, endDate), kinds);
}

std::string CsvExportWriter::processStringForCSV(std::string_view text) const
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

std::optional<std::string> CsvExportWriter::csvTextForAccount(
    const std::vector<std::shared_ptr<AccountRecord>>& accounts, const std::string& period,
    const std::string& transactionType, base::Date startDate, base::Date endDate, base::Status& error) const
{
    base::DateFormatter medium;
    medium.setDateStyle(base::DateStyle::Medium);
    DayTexts days(medium);
    const Period range = periodFor(period, startDate, endDate);
    const Kinds kinds = kindsOf(transactionType);
    error = base::Status::ok();
    std::string text;
    for (const auto& account : accounts) {
        // 1. The rows, in date order; on the same moment incomes first, each kind as stored.
        KindRows incomes, expenses;
        if (kinds == Kinds::Both || kinds == Kinds::IncomeOnly)
            incomes = fetchRows("Income", account, range, error);
        if (error && (kinds == Kinds::Both || kinds == Kinds::ExpenseOnly))
            expenses = fetchRows("Expense", account, range, error);
        if (!error)
            return std::nullopt;
        std::optional<base::Decimal> incomeTotal = incomes.sum(), expenseTotal = expenses.sum();
        if (!incomeTotal || !expenseTotal) {
            error = base::Status::other(
                "the totals of the account \"" + account->text("name") + "\" pass the largest amount");
            return std::nullopt;
        }

        // 2. The period's caption; "All" runs from the account's start to now, stretched to the
        //    rows it holds.
        std::string caption = range.caption;
        if (range.isEverything) {
            base::Date first = account->date("creationDate");
            base::Date last = base::Clock::now();
            for (const auto* rows : { &incomes, &expenses }) {
                if (rows->size() == 0)
                    continue;
                first = std::min(first, rows->date(0));
                last = std::max(last, rows->date(rows->size() - 1));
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
        std::size_t income = 0;
        std::size_t expense = 0;
        while (income < incomes.size() || expense < expenses.size()) {
            const bool isIncome = expense == expenses.size()
                || (income < incomes.size() && !(expenses.date(expense) < incomes.date(income)));
            const KindRows& rows = isIncome ? incomes : expenses;
            const std::size_t row = isIncome ? income++ : expense++;
            const std::string amount = rows.amount(row).toString();
            appendField(text, *this, rows.category(row));
            text += ',';
            text += isIncome ? amount : std::string();
            text += ',';
            text += isIncome ? std::string() : amount;
            text += ',';
            text += days.textFor(rows.date(row));
            text += ',';
            appendField(text, *this, rows.comments(row));
            text += '\n';
        }
        text += periodLine;
        text += "\n";
        text += "Total Income," + incomeTotal->toString() + ",,,\n";
        text += "Total Expense," + expenseTotal->toString() + ",,,\n";
        // The difference of two amounts within the largest fits, with one digit to spare at most;
        // one that does not is refused like the totals.
        auto net = *incomeTotal < *expenseTotal ? expenseTotal->subtracting(*incomeTotal)
                                                : incomeTotal->subtracting(*expenseTotal);
        if (!net) {
            error = base::Status::other(
                "the net balance of the account \"" + account->text("name") + "\" passes the largest amount");
            return std::nullopt;
        }
        if (*incomeTotal == *expenseTotal)
            text += "Net Balance,0.0,,,\n";
        else
            text += "Net Balance," + net->toString() + (*incomeTotal < *expenseTotal ? ",DR,,\n" : ",CR,,\n");
        text += "\n\n\n\n";
    }
    return text;
}

base::Status CsvExportWriter::generateCSVForAccount(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
    const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate) const
{
    const auto path = applicationDocumentsDirectory() / kFileName;
    base::Status status;
    auto text = csvTextForAccount(accounts, period, transactionType, startDate, endDate, status);
    if (text)
        status = base::AtomicFile::write(path, *text);
    if (!status) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        // The status names accounts and the user's folders; the log says only which step failed.
        base::log(text ? std::string("CSV export failed: the file ") + kFileName + " could not be written"
                       : std::string("CSV export failed: the rows could not be read or their totals are too large"));
    }
    return status;
}

std::filesystem::path CsvExportWriter::applicationDocumentsDirectory() const
{
    return base::Paths::documents();
}

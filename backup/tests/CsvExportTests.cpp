#include <cstdio>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/AtomicFile.h"
#include "platform/base/Calendar.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

#include "backup/CsvExportWriter.h"
#include "backup/tests/BackupTestSupport.h"

namespace {

using backuptest::LiveStoreTest;

base::Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return base::Calendar().date(year, month, day, hour, minute);
}

void setPreference(const char* key, base::Value value)
{
    base::Defaults::standard().setObject(std::move(value), key);
}

// The file read back by Python's csv module: its records, each a list of fields.
std::vector<std::vector<std::string>> parseWithPython(const std::filesystem::path& file)
{
    const std::string command
        = "python3 -c 'import csv, json, sys; "
          "print(json.dumps(list(csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\")))))' '"
        + file.string() + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        ::pclose(pipe);
    }
    auto parsed = nlohmann::json::parse(output, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << output;
    return parsed.is_discarded() ? std::vector<std::vector<std::string>> {}
                                 : parsed.get<std::vector<std::vector<std::string>>>();
}

class CsvExportTest : public LiveStoreTest {
protected:
    std::string exportText(const std::vector<std::shared_ptr<data::Object>>& accounts, const std::string& period,
        const std::string& type, base::Date start = {}, base::Date end = {})
    {
        base::Status error;
        auto text = CsvExportWriter().csvTextForAccount(accounts, period, type, start, end, error);
        EXPECT_TRUE(text) << error.message();
        return text.value_or("");
    }

    // The categories of the record lines, in file order.
    std::string exportedCategories(const std::shared_ptr<data::Object>& account, const std::string& period,
        base::Date start = {}, base::Date end = {})
    {
        std::string text = exportText({ account }, period, "All", start, end);
        auto begin = text.find("Comments\n") + 9;
        auto stop = text.find("Duration,", begin);
        std::string names;
        for (auto at = begin; at < stop;) {
            auto lineEnd = text.find('\n', at);
            names += (names.empty() ? "" : " ") + text.substr(at, text.find(',', at) - at);
            at = lineEnd + 1;
        }
        return names;
    }
};

TEST_F(CsvExportTest, TextFieldsReadBackExactlyAndFormulasDoNotRun)
{
    struct Case {
        const char* text;
        const char* readBack;
    };
    const Case cases[] = {
        { "Food", "Food" },
        { "Food, drinks", "Food, drinks" },
        { "The \"good\" one", "The \"good\" one" },
        { "\"Quoted\", and comma", "\"Quoted\", and comma" },
        { "two\nlines", "two\nlines" },
        { "carriage\rreturn", "carriage\rreturn" },
        { "windows\r\nline", "windows\r\nline" },
        { "=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")" },
        { "+1+2", "'+1+2" },
        { "-2+3", "'-2+3" },
        { "@SUM(A1)", "'@SUM(A1)" },
        { "\tTabbed", "'\tTabbed" },
        { "\rStarts with CR", "'\rStarts with CR" },
        { "Café ☕ 日本", "Café ☕ 日本" },
        { "a = b", "a = b" },
    };
    setPreference("kShowUpcomingTransactions", "Yes");
    auto owner = account(*context, "Joe's \"main\", account", "J");
    owner->setValue("creationDate", local(2026, 1, 1));
    double date = local(2026, 1, 2).timeIntervalSince1970();
    for (const auto& c : cases) {
        transaction(*context, "Expense", owner, "-12.50", c.text, date, "s", c.text);
        date += 60; // keeps the file in the order of the table
    }
    transaction(*context, "Income", owner, "1234567.891", "Big", date, "s");
    ASSERT_TRUE(context->save().isOk());

    ASSERT_TRUE(CsvExportWriter().generateCSVForAccount({ owner }, "All", "All", {}, {}).isOk());
    auto records = parseWithPython(base::Paths::documents() / "Tallibo.csv");
    ASSERT_GT(records.size(), std::size(cases) + 6);
    EXPECT_EQ(records[0], (std::vector<std::string> { "Account", "Joe's \"main\", account", "", "", "" }));
    EXPECT_EQ(records[3], std::vector<std::string> {}); // the empty line
    EXPECT_EQ(
        records[4], (std::vector<std::string> { "Category", "Income", "Expense", "Transaction Date", "Comments" }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& fields = records[5 + i];
        ASSERT_EQ(fields.size(), 5u) << cases[i].text;
        EXPECT_EQ(fields[0], cases[i].readBack) << cases[i].text;
        EXPECT_EQ(fields[1], "") << cases[i].text;
        EXPECT_EQ(fields[2], "-12.5") << cases[i].text; // amounts are never prefixed or quoted
        EXPECT_EQ(fields[4], cases[i].readBack) << cases[i].text;
    }
    EXPECT_EQ(records[5 + std::size(cases)], (std::vector<std::string> { "Big", "1234567.891", "", "Jan 2 2026", "" }));
}

// Text fields used to go into the file byte for byte, so a NUL or bytes that are not UTF-8 made a
// file that strict readers refuse. Each becomes U+FFFD (one per maximal bad part); good text of
// every length stays as it is.
TEST_F(CsvExportTest, FileIsValidUtf8WhateverTheTextFieldsHold)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string readBack;
    };
    const Case cases[] = {
        { "nul\0inside"s, "nul\uFFFDinside" },
        { "stray \x80 continuation", "stray \uFFFD continuation" },
        { "cut off \xC3", "cut off \uFFFD" },
        { "cut-off three \xE2\x82 bytes", "cut-off three \uFFFD bytes" },
        { "overlong \xC0\xAF slash", "overlong \uFFFD\uFFFD slash" },
        { "surrogate \xED\xA0\x80", "surrogate \uFFFD\uFFFD\uFFFD" },
        { "beyond U+10FFFF \xF4\x90\x80\x80", "beyond U+10FFFF \uFFFD\uFFFD\uFFFD\uFFFD" },
        { "\xFF\xFE", "\uFFFD\uFFFD" },
        { "good \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "good é € 😀" },
    };
    setPreference("kShowUpcomingTransactions", "Yes");
    auto owner = account(*context, "Bad \xC3 name", "B");
    double date = local(2026, 1, 2).timeIntervalSince1970();
    for (const auto& c : cases) {
        transaction(*context, "Expense", owner, "1", c.text, date, "s", c.text);
        date += 60;
    }
    ASSERT_TRUE(context->save().isOk());

    ASSERT_TRUE(CsvExportWriter().generateCSVForAccount({ owner }, "All", "All", {}, {}).isOk());
    auto records = parseWithPython(base::Paths::documents() / "Tallibo.csv"); // strict UTF-8
    ASSERT_GT(records.size(), std::size(cases) + 5);
    EXPECT_EQ(records[0][1], "Bad \uFFFD name");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& fields = records[5 + i];
        ASSERT_EQ(fields.size(), 5u) << i;
        EXPECT_EQ(fields[0], cases[i].readBack) << i;
        EXPECT_EQ(fields[4], cases[i].readBack) << i;
    }
}

TEST_F(CsvExportTest, BlocksHeadersTotalsAndNetBalance)
{
    setPreference("kShowUpcomingTransactions", "Yes");
    auto bank = account(*context, "Bank", "B");
    auto wallet = account(*context, "Wallet", "W");
    transaction(*context, "Expense", bank, "12.50", "Food", local(2026, 1, 3, 9).timeIntervalSince1970(), "1", "Lunch");
    transaction(*context, "Income", bank, "2500", "Salary", local(2026, 1, 1, 8).timeIntervalSince1970(), "2");
    transaction(*context, "Expense", bank, "100.00", "Rent", local(2026, 1, 1, 8).timeIntervalSince1970(), "3");
    transaction(*context, "Income", bank, "5", "Old", local(2025, 12, 31, 23, 59).timeIntervalSince1970(), "4");
    ASSERT_TRUE(context->save().isOk());

    EXPECT_EQ(exportText({ bank, wallet }, "This Month", "All"),
        "Account,Bank,,,\n"
        "Duration,January-2026,,,\n"
        "Transaction Type,All,,,\n"
        "\n"
        "Category,Income,Expense,Transaction Date,Comments\n"
        "Salary,2500,,Jan 1 2026,\n" // an income and an expense of one moment: the income first
        "Rent,,100,Jan 1 2026,\n"
        "Food,,12.5,Jan 3 2026,Lunch\n"
        "Duration,January-2026,,,\n"
        "\n"
        "Total Income,2500,,,\n"
        "Total Expense,112.5,,,\n"
        "Net Balance,2387.5,CR,,\n"
        "\n\n\n\n"
        "Account,Wallet,,,\n"
        "Duration,January-2026,,,\n"
        "Transaction Type,All,,,\n"
        "\n"
        "Category,Income,Expense,Transaction Date,Comments\n"
        "Duration,January-2026,,,\n"
        "\n"
        "Total Income,0,,,\n"
        "Total Expense,0,,,\n"
        "Net Balance,0.0,,,\n"
        "\n\n\n\n");

    // One type only: the other column and total stay empty and zero.
    std::string incomes = exportText({ bank }, "This Month", "Income");
    EXPECT_NE(incomes.find("Salary,2500,,Jan 1 2026,\nDuration"), std::string::npos) << incomes;
    EXPECT_NE(incomes.find("Total Expense,0,,,\n"), std::string::npos) << incomes;
    std::string unknown = exportText({ bank }, "This Month", "Transfers");
    EXPECT_NE(unknown.find("Comments\nDuration"), std::string::npos) << unknown;
    EXPECT_EQ(exportText({}, "This Month", "All"), "");

    struct Net {
        const char* income;
        const char* expense;
        const char* line;
    };
    for (const auto& c : { Net { "100", "150", "Net Balance,50,DR,," }, Net { "150", "100.00", "Net Balance,50,CR,," },
             Net { "100", "100.0", "Net Balance,0.0,,," } }) {
        auto owner = account(*context, std::string("Net ") + c.income + c.expense, std::string("N") + c.line);
        transaction(*context, "Income", owner, c.income, "In", local(2026, 1, 2).timeIntervalSince1970(), "i");
        transaction(*context, "Expense", owner, c.expense, "Out", local(2026, 1, 2).timeIntervalSince1970(), "e");
        EXPECT_NE(
            exportText({ owner }, "This Month", "All").find(std::string(c.line) + "\n\n\n\n\n"), std::string::npos)
            << c.line;
    }
}

TEST_F(CsvExportTest, PeriodsEndWhereTheirRangeEnds)
{
    setPreference("FinancialYearStatus", true);
    base::Clock::set(local(2026, 6, 10, 12));
    auto owner = account(*context, "Home", "H");
    owner->setValue("creationDate", local(2026, 1, 1));
    const std::pair<const char*, base::Date> rows[] = {
        { "PrevFY", local(2026, 3, 31, 23, 59) },
        { "FYStart", local(2026, 4, 1) },
        { "Morning", local(2026, 6, 10, 11) },
        { "Evening", local(2026, 6, 10, 13) },
        { "FYLast", local(2027, 3, 31, 23, 59) },
        { "NextFY", local(2027, 4, 1) },
    };
    for (const auto& [name, date] : rows)
        transaction(*context, "Expense", owner, "1", name, date.timeIntervalSince1970(), name);
    ASSERT_TRUE(context->save().isOk());

    struct Case {
        const char* period;
        bool upcoming;
        const char* exported;
    };
    const Case cases[] = {
        { "This Financial Year", true, "FYStart Morning Evening FYLast" },
        { "This Financial Year", false, "FYStart Morning" },
        { "This Year", false, "FYStart Morning" },
        { "All", false, "PrevFY FYStart Morning" },
        { "All", true, "PrevFY FYStart Morning Evening FYLast NextFY" },
        { "This Month", false, "Morning" },
        { "This Month", true, "Morning Evening" },
        { "This Week", true, "Morning Evening" },
    };
    for (const auto& c : cases) {
        setPreference("kShowUpcomingTransactions", c.upcoming ? "Yes" : "No");
        EXPECT_EQ(exportedCategories(owner, c.period), c.exported) << c.period << (c.upcoming ? " shown" : " hidden");
    }
    // A custom range of one day takes the whole day, whatever the times given.
    EXPECT_EQ(exportedCategories(owner, "Jun 10, 2026 - Jun 10, 2026", local(2026, 6, 10, 15), local(2026, 6, 10, 9)),
        "Morning Evening");
    EXPECT_EQ(exportedCategories(owner, "range", local(2026, 3, 31, 12), local(2026, 4, 1, 0)), "PrevFY FYStart");
}

TEST_F(CsvExportTest, PeriodCaptions)
{
    setPreference("kShowUpcomingTransactions", "Yes");
    auto owner = account(*context, "Home", "H");
    owner->setValue("creationDate", local(2023, 11, 5));
    struct Case {
        base::Date now;
        bool financialYear;
        const char* period;
        const char* line;
    };
    const Case cases[] = {
        { local(2026, 12, 8, 10), false, "This Week", "Duration,\"06-Dec to 12-Dec, 2026\",,," },
        // The week's year is its Saturday's calendar year, not the year its weeks are counted in.
        { local(2023, 12, 27, 10), false, "This Week", "Duration,\"24-Dec to 30-Dec, 2023\",,," },
        { local(2026, 12, 8, 10), false, "This Month", "Duration,December-2026,,," },
        { local(2026, 12, 8, 10), false, "This Year", "Duration,2026,,," },
        { local(2027, 2, 8, 10), true, "This Financial Year", "Duration,\"April, 2026 to March, 2027\",,," },
        { local(2026, 12, 8, 10), false, "All", "Duration,\"Nov 5, 2023 - Dec 8, 2026\",,," },
        { local(2026, 12, 8, 10), false, "Dec 1, 2026 - Dec 3, 2026", "Duration,\"Dec 1, 2026 - Dec 3, 2026\",,," },
    };
    for (const auto& c : cases) {
        base::Clock::set(c.now);
        setPreference("FinancialYearStatus", c.financialYear);
        auto text = exportText({ owner }, c.period, "All", local(2026, 12, 1), local(2026, 12, 3));
        auto second = text.substr(text.find('\n') + 1);
        EXPECT_EQ(second.substr(0, second.find('\n')), c.line) << c.period;
    }
    // A row after now stretches the "All" caption to its date.
    base::Clock::set(local(2026, 12, 8, 10));
    transaction(*context, "Income", owner, "1", "Later", local(2027, 1, 20).timeIntervalSince1970(), "l");
    auto text = exportText({ owner }, "All", "All");
    EXPECT_NE(text.find("Duration,\"Nov 5, 2023 - Jan 20, 2027\",,,"), std::string::npos) << text;
}

// Two amounts of 38 digits used to give a total that printed as "NaN"; a total or a net balance
// that passes the largest amount fails the export with its reason, and no file is left.
TEST_F(CsvExportTest, TotalsPastTheLargestAmountFailTheExport)
{
    const char* largest = "99999999999999999999999999999999999999";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows; // entity, amount
        const char* reason;
    };
    const Case cases[] = {
        { "two largest incomes", { { "Income", largest }, { "Income", largest } },
            "the totals of the account \"Case\" pass the largest amount" },
        { "largest income against a negative expense", { { "Income", largest }, { "Expense", "-1" } },
            "the net balance of the account \"Case\" passes the largest amount" },
    };
    setPreference("kShowUpcomingTransactions", "Yes");
    const auto file = base::Paths::documents() / "Tallibo.csv";
    int n = 0;
    for (const auto& c : cases) {
        auto owner = account(*context, "Case", "C" + std::to_string(n++));
        for (const auto& [entity, amount] : c.rows)
            transaction(*context, entity, owner, amount, "Big", local(2026, 1, 2).timeIntervalSince1970(), "b");
        ASSERT_TRUE(context->save().isOk());
        ASSERT_TRUE(CsvExportWriter().generateCSVForAccount({}, "All", "All", {}, {}).isOk());
        auto status = CsvExportWriter().generateCSVForAccount({ owner }, "All", "All", {}, {});
        EXPECT_FALSE(status.isOk()) << c.name;
        EXPECT_NE(status.message().find(c.reason), std::string::npos) << c.name << ": " << status.message();
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
    }
}

TEST_F(CsvExportTest, FailedWriteIsReportedAndLeavesNoOlderFile)
{
    auto owner = account(*context, "Home", "H");
    const auto file = base::Paths::documents() / "Tallibo.csv";
    ASSERT_TRUE(CsvExportWriter().generateCSVForAccount({ owner }, "This Month", "All", {}, {}).isOk());
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(CsvExportWriter().generateCSVForAccount({}, "This Month", "All", {}, {}).isOk());
    EXPECT_EQ(std::filesystem::file_size(file), 0u);

    base::AtomicFile::setBeforeRenameForTesting(
        [](const auto&, const auto&) { return base::Status::other("disk full"); });
    auto status = CsvExportWriter().generateCSVForAccount({ owner }, "This Month", "All", {}, {});
    base::AtomicFile::setBeforeRenameForTesting({});
    EXPECT_FALSE(status.isOk());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CsvExportTest, FailuresAreLoggedWithoutAccountNamesOrFolders)
{
    // The log used to repeat the failure's message, which names the account and the full path of
    // the Documents folder.
    const char* largest = "99999999999999999999999999999999999999";
    const std::string name = "Zelda Public Savings";
    auto owner = account(*context, name, "Z");
    transaction(*context, "Income", owner, largest, "Big", local(2026, 1, 2).timeIntervalSince1970(), "b");
    transaction(*context, "Income", owner, largest, "Big", local(2026, 1, 3).timeIntervalSince1970(), "b");
    auto plain = account(*context, "Plain", "P");
    ASSERT_TRUE(context->save().isOk());
    setPreference("kShowUpcomingTransactions", "Yes");

    struct Case {
        const char* name;
        std::shared_ptr<data::Object> account;
        bool failsRename;
        const char* logged;
    };
    const Case cases[] = {
        { "totals too large", owner, false,
            "CSV export failed: the rows could not be read or their totals are too large" },
        { "file not written", plain, true, "CSV export failed: the file Tallibo.csv could not be written" },
    };
    const auto logFile = base::Paths::logs() / std::string(base::Log::fileName());
    for (const auto& c : cases) {
        std::error_code ignored;
        std::filesystem::remove(logFile, ignored);
        if (c.failsRename)
            base::AtomicFile::setBeforeRenameForTesting(
                [](const auto&, const auto& to) { return base::Status::other("cannot rename to " + to.string()); });
        auto status = CsvExportWriter().generateCSVForAccount({ c.account }, "All", "All", {}, {});
        base::AtomicFile::setBeforeRenameForTesting({});
        EXPECT_FALSE(status.isOk()) << c.name;
        std::ifstream in(logFile);
        std::string log { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(log.find(name), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(log.find(base::Paths::documents().string()), std::string::npos) << c.name << ": " << log;
    }
}

} // namespace

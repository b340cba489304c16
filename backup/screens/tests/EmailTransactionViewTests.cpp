#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/DateFormatter.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/AlertController.h"

#include "ExportScreensTestSupport.h"
#include "backup/CsvExportWriter.h"
#include "backup/screens/SelectExportAccountListView.h"
#include "backup/screens/SelectTransactionView.h"

namespace {

using exporttest::ExportScreenTest;

using exporttest::parseCsv;
using exporttest::Records;

// The message in `eml` read by Python's e-mail package: subject, then per attachment its file
// name, its type and its text.
nlohmann::json readMessage(const std::filesystem::path& eml)
{
    auto output = exporttest::commandOutput(
        "python3 -c 'import email, email.policy, json, sys\n"
        "m = email.message_from_binary_file(open(sys.argv[1], \"rb\"), policy=email.policy.default)\n"
        "print(json.dumps({\"subject\": str(m[\"subject\"]), \"attachments\": [[p.get_filename(), "
        "p.get_content_type(), p.get_payload(decode=True).decode(\"utf-8\")] for p in m.iter_attachments()]}))' '"
        + eml.string() + "'");
    auto parsed = nlohmann::json::parse(output, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << output;
    return parsed;
}

std::vector<std::filesystem::path> outboxFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base::Paths::outbox(), error))
        files.push_back(entry.path());
    return files;
}

// The record lines of every block: the rows between the column line and the second period line.
Records recordLines(const Records& records)
{
    Records rows;
    bool inside = false;
    for (const auto& record : records) {
        if (!record.empty() && record[0] == "Category") {
            inside = true;
            continue;
        }
        if (!record.empty() && record[0] == "Duration" && inside) {
            inside = false;
            continue;
        }
        if (inside)
            rows.push_back(record);
    }
    return rows;
}

std::vector<std::string> accountLines(const Records& records)
{
    std::vector<std::string> names;
    for (const auto& record : records)
        if (record.size() > 1 && record[0] == "Account")
            names.push_back(record[1]);
    return names;
}

TEST_F(ExportScreenTest, EmailsOneAccountsMonthAsTheStoreHoldsIt)
{
    configureMail();
    auto work = makeAccount("Zelda Q. Public");
    // The test clock stands at 15 January 2026, 12:00 UTC.
    addRow("Income", work, "2500", "Salary", storetest::at(2026, 1, 2, 9));
    addRow("Expense", work, "12.5", "Food, fresh", storetest::at(2026, 1, 3, 13), "Lunch \"at noon\"");
    addRow("Expense", work, "40", "Fuel", storetest::at(2026, 1, 14, 8));
    addRow("Expense", work, "99", "Rent", storetest::at(2025, 12, 30)); // last month: not exported
    addRow("Income", home, "7", "Gift", storetest::at(2026, 1, 5)); // another account: not exported

    auto popup = openPopup();
    EXPECT_EQ(popup->rowValues(), (std::vector<std::string> { "Home", "This Month", "All" }));

    tap("EmailTransactionView.row0");
    auto chooser = chooserOf<SelectExportAccountListView>("SelectExportAccountListView");
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->rowTexts(), (std::vector<std::string> { "All", "Home", "Zelda Q. Public" }));
    EXPECT_EQ(chooser->tickedRow(), 1);
    tap("SelectExportAccountListView.row2");
    settle();
    EXPECT_FALSE(chooser->window());
    EXPECT_EQ(popup->rowValues()[0], "Zelda Q. Public");

    tap("EmailTransactionView.send");
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() != nullptr; }));
    ASSERT_TRUE(driver.find("Email CSV"));
    ASSERT_TRUE(driver.tap("Send").isOk());
    ASSERT_TRUE(waitFor([&] { return !root->presentedViewController(); }));
    // Kept for the user's mail program: the popup stays open.
    EXPECT_TRUE(popup->window());

    auto files = outboxFiles();
    ASSERT_EQ(files.size(), 1u);
    auto message = readMessage(files[0]);
    EXPECT_EQ(message["subject"], "Tallibo Transactions - 15/Jan/2026");
    ASSERT_EQ(message["attachments"].size(), 1u);
    EXPECT_EQ(message["attachments"][0][0], "Tallibo.csv");
    EXPECT_EQ(message["attachments"][0][1], "text/csv");
    std::string attached = message["attachments"][0][2];
    auto exported = exporttest::readFile(CsvExportWriter().applicationDocumentsDirectory() / "Tallibo.csv");
    EXPECT_EQ(attached, exported);

    auto records = parseCsv(attached);
    EXPECT_EQ(accountLines(records), (std::vector<std::string> { "Zelda Q. Public" }));
    EXPECT_EQ(recordLines(records),
        (Records {
            { "Salary", "2500", "", "Jan 2 2026", "" },
            { "Food, fresh", "", "12.5", "Jan 3 2026", "Lunch \"at noon\"" },
            { "Fuel", "", "40", "Jan 14 2026", "" },
        }));
}

TEST_F(ExportScreenTest, SentMailClosesThePopupAndACancelledOneKeepsIt)
{
    configureMail();
    for (const bool send : { false, true }) {
        auto popup = openPopup();
        tap("EmailTransactionView.send");
        ASSERT_TRUE(waitFor([&] { return root->presentedViewController() != nullptr; }));
        if (send) {
            // With a recipient the message leaves through the command.
            popup->didSendEmailSuccessfully();
        } else {
            ASSERT_TRUE(driver.tap("Cancel").isOk());
            ASSERT_TRUE(waitFor([&] { return !root->presentedViewController(); }));
        }
        driver.pumpUntilIdle();
        EXPECT_EQ(bool(popup->window()), !send) << send;
        if (root->presentedViewController())
            root->dismissViewController(false);
        popup->removeFromSuperview();
        driver.pumpUntilIdle();
    }
}

// "All" in the account chooser is a choice of its own: an account called "All" is one account,
// and the row means all accounts in any language.
TEST_F(ExportScreenTest, AllAccountsIsAChoiceOfItsOwn)
{
    auto named = makeAccount("All");
    addRow("Income", named, "5", "Named", storetest::at(2026, 1, 4));
    addRow("Income", home, "6", "Homely", storetest::at(2026, 1, 4));

    // A translation of "All", as a non-English language has it.
    auto resources = base::Paths::home() / "resources";
    std::filesystem::create_directories(resources);
    for (const char* shared : { "images", "interfaces", "theme_colors.json", "sounds" })
        std::filesystem::create_symlink((base::testing::sourceFolder() / "resources") / shared, resources / shared);
    std::ofstream(resources / "Localizable.json") << R"({"All": "Alle", "Account": "Konto"})";

    struct Case {
        const char* name;
        bool translated;
        int row; // tapped in the account chooser
        std::vector<std::string> exportedAccounts;
        bool allChosen;
        const char* shown;
    };
    const Case cases[] = {
        { "the account named All", false, 1, { "All" }, false, "All" },
        { "the All row", false, 0, { "All", "Home" }, true, "All" },
        { "the All row, translated", true, 0, { "All", "Home" }, true, "Alle" },
        { "the account named All, translated", true, 1, { "All" }, false, "All" },
    };
    for (const auto& c : cases) {
        if (c.translated)
            base::Paths::setEnvironment("TALLIBO_RESOURCES", resources);
        else
            base::Paths::setEnvironment("TALLIBO_RESOURCES", "");
        auto popup = openPopup();
        tap("EmailTransactionView.row0");
        auto chooser = chooserOf<SelectExportAccountListView>("SelectExportAccountListView");
        ASSERT_TRUE(chooser) << c.name;
        EXPECT_EQ(chooser->rowTexts()[0], c.translated ? "Alle" : "All") << c.name;
        // The default account is ticked, not the account called "All" nor the "All" row.
        EXPECT_EQ(chooser->tickedRow(), 2) << c.name;
        tap("SelectExportAccountListView.row" + std::to_string(c.row));
        EXPECT_EQ(chooser->tickedRow(), c.row) << c.name;
        settle();
        EXPECT_EQ(popup->isAllAccountSelected(), c.allChosen) << c.name;
        EXPECT_EQ(popup->rowValues()[0], c.shown) << c.name;

        // Opened again, the chooser ticks what was chosen.
        tap("EmailTransactionView.row0");
        chooser = chooserOf<SelectExportAccountListView>("SelectExportAccountListView");
        EXPECT_EQ(chooser->tickedRow(), c.row) << c.name;
        tap("SelectExportAccountListView.cancel");
        settle();

        tap("EmailTransactionView.send");
        ASSERT_TRUE(waitFor([&] { return !popup->isExporting(); })) << c.name;
        auto records
            = parseCsv(exporttest::readFile(CsvExportWriter().applicationDocumentsDirectory() / "Tallibo.csv"));
        EXPECT_EQ(accountLines(records), c.exportedAccounts) << c.name;
        // No mail command here: the composer opens all the same, and is closed unsent.
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.find("Email CSV")) << c.name;
        ASSERT_TRUE(driver.tap("Cancel").isOk()) << c.name;
        driver.pumpUntilIdle();
        popup->removeFromSuperview();
        driver.pumpUntilIdle();
    }
    base::Paths::setEnvironment("TALLIBO_RESOURCES", "");
}

TEST_F(ExportScreenTest, TheTypeChooserKeepsTheChosenType)
{
    auto popup = openPopup();
    for (const char* type : { "Income", "Expense", "All" }) {
        const std::vector<std::string> types { "All", "Income", "Expense" };
        int row = int(std::find(types.begin(), types.end(), type) - types.begin());
        tap("EmailTransactionView.row2");
        tap("SelectTransactionView.row" + std::to_string(row));
        settle();
        EXPECT_EQ(popup->selectedTransactionType(), type);

        // Opened again it ticks that type, and Done keeps it.
        tap("EmailTransactionView.row2");
        auto chooser = chooserOf<SelectTransactionView>("SelectTransactionView");
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->tickedRow(), row) << type;
        tap("SelectTransactionView.done");
        settle();
        EXPECT_EQ(popup->selectedTransactionType(), type);
        EXPECT_EQ(popup->rowValues()[2], type);
    }
}

// A file that cannot be written is said so, and nothing is sent: neither the new export nor an
// earlier one.
TEST_F(ExportScreenTest, AFailedExportIsShownAndNothingIsSent)
{
    configureMail();
    addRow("Income", home, "5", "Salary", storetest::at(2026, 1, 4));
    auto file = CsvExportWriter().applicationDocumentsDirectory() / "Tallibo.csv";
    // An earlier export, then something in the file's place that no write can replace.
    std::ofstream(file) << "Account,Old,,,\n";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocker");

    auto popup = openPopup();
    tap("EmailTransactionView.send");
    ASSERT_TRUE(waitFor([&] { return !popup->isExporting(); }));
    EXPECT_TRUE(driver.find("The transactions could not be exported, so nothing was sent."));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(outboxFiles().empty());
    EXPECT_TRUE(popup->window());
    ASSERT_TRUE(driver.tap("Ok").isOk());
    driver.pumpUntilIdle();

    // Once the file can be written again, the same popup sends it.
    std::filesystem::remove_all(file);
    tap("EmailTransactionView.send");
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() != nullptr; }));
}

// The log tells what was exported, never whose: no account name, no e-mail address.
TEST_F(ExportScreenTest, TheLogHoldsNoNamesOrAddresses)
{
    configureMail();
    services::ServiceSettings::set(services::ServiceSettings::Setting::MailFromAddress, "zelda.public@example.org");
    auto named = makeAccount("Zelda Q. Public");
    addRow("Income", named, "5", "Salary", storetest::at(2026, 1, 4));
    auto popup = openPopup();
    tap("EmailTransactionView.row0");
    tap("SelectExportAccountListView.row0");
    settle();
    tap("EmailTransactionView.send");
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() != nullptr; }));
    ASSERT_TRUE(driver.tap("Send").isOk());
    ASSERT_TRUE(waitFor([&] { return !root->presentedViewController(); }));
    ASSERT_EQ(outboxFiles().size(), 1u);

    auto log = exporttest::readFile(base::Paths::logs() / "tallibo.log");
    EXPECT_NE(log.find("Transaction type All"), std::string::npos) << log;
    for (const char* secret : { "Zelda", "zelda.public", "@example.org" })
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in:\n" << log;
}

TEST(EmailTransactionSubject, NamesTheAppAndTheDay)
{
    EXPECT_EQ(EmailTransactionView::subjectForDate(storetest::at(2026, 12, 11, 23, 59)),
        "Tallibo Transactions - 11/Dec/2026");
    EXPECT_EQ(EmailTransactionView::subjectForDate(storetest::at(2026, 3, 1)), "Tallibo Transactions - 01/Mar/2026");
}

} // namespace

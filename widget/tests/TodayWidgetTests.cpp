#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/Locale.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/host/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "widget/TodayDataClient.h"
#include "widget/TodayTableView.h"
#include "widget/TodayViewController.h"

namespace {

constexpr const char* kToday = "15/01/2026"; // the tests' clock: 2026-01-15 12:00 UTC

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fixture suite file with its day placeholder made into `day`.
std::string fixture(const char* name, const std::string& day = kToday)
{
    auto text = readFile(base::testing::sourceFolder() / "widget/tests/fixtures" / name);
    for (auto at = text.find("@TODAY@"); at != std::string::npos; at = text.find("@TODAY@"))
        text.replace(at, 7, day);
    return text;
}

void writeSuite(const std::string& contents)
{
    auto file = TodayDataClient::suiteFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
}

// A suite file holding today's one archived record, the bytes given as they are.
std::string suiteWithBlob(const base::Value& blob)
{
    base::Value::Dictionary days;
    days[kToday] = base::Value(base::Value::Array { blob });
    return base::Value(base::Value::Dictionary { { "todayExpenseDict", base::Value(days) } }).toJSON();
}

class RecordingContext : public TodayWidgetContext {
public:
    base::Status openURL(const std::string& url) override
    {
        opened.push_back(url);
        return base::Status::ok();
    }
    std::vector<std::string> opened;
};

class TodayWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetScreen();
        ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Light);
    }

    static void resetScreen()
    {
        ui::Screen::main().reset();
        // The program's window: the smallest phone screen.
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iPhone 4s"));
    }
    void TearDown() override
    {
        ui::Screen::main().reset();
        ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Light);
    }

    void show()
    {
        context = std::make_shared<RecordingContext>();
        controller = std::make_shared<TodayViewController>(context);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, controller);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    TodayTableView& list() { return *controller->todayTableView(); }

    std::string text(ui::View* view) const
    {
        auto* label = dynamic_cast<ui::Label*>(view);
        return label ? label->text() : "<none>";
    }

    // The shown rows as "time|category|amount|dot", section by section.
    std::string shownRows()
    {
        std::string rows;
        auto& table = *list().tableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
                if (!cell) {
                    rows += "<not shown>;";
                    continue;
                }
                auto& content = cell->contentView();
                auto dot = content.viewWithTag(TodayTableView::kDotTag)->backgroundColor();
                rows += text(content.viewWithTag(TodayTableView::kTimeTag)) + "|"
                    + text(content.viewWithTag(TodayTableView::kCategoryTag)) + "|"
                    + text(content.viewWithTag(TodayTableView::kAmountTag)) + "|"
                    + (dot == ui::Color::rgb(230 / 255.0, 70 / 255.0, 70 / 255.0) ? "expense" : "income") + ";";
            }
            rows += "/";
        }
        return rows;
    }

    std::string shownHeaders()
    {
        std::string headers;
        auto& table = *list().tableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            auto header = list().viewForHeaderInSection(table, section);
            headers += text(header->viewWithTag(TodayTableView::kNameTag)) + "="
                + text(header->viewWithTag(TodayTableView::kBalanceTag)) + ";";
        }
        return headers;
    }

    host::Driver driver;
    std::shared_ptr<RecordingContext> context;
    std::shared_ptr<TodayViewController> controller;
    std::shared_ptr<ui::Window> window;
};

TEST_F(TodayWidgetTest, ShowsEachAccountsBalanceAndTodaysRowsWithoutOverlap)
{
    // A user whose clock has 24 hours.
    base::Locale::setCurrent(base::Locale("en_GB"));
    writeSuite(fixture("today-suite.json"));
    show();

    EXPECT_TRUE(list().noDataLabel()->isHidden());
    EXPECT_EQ(shownHeaders(), "Cash=$80.50;Savings account with a long name=-€5.00;");
    // Newest first (the file lists them oldest first); the afternoon reads as the afternoon; the
    // long category and amount shrink or are cut, never overlap.
    EXPECT_EQ(shownRows(),
        "18:45|Groceries and household supplies for the week|$1,234,567.89|expense;"
        "15:05|Coffee|$12.50|expense;09:30|Salary|$100.00|income;//");
    // Three rows and two headers of 30 points, and 20 more.
    EXPECT_DOUBLE_EQ(list().todayTableViewCtrlHeight(), 3 * 30 + 2 * 30 + 20);

    auto& table = *list().tableView();
    auto header = list().viewForHeaderInSection(table, 1);
    auto* name = header->viewWithTag(TodayTableView::kNameTag);
    auto* balance = dynamic_cast<ui::Label*>(header->viewWithTag(TodayTableView::kBalanceTag));
    EXPECT_LE(name->frame().origin.x + name->frame().size.width, balance->frame().origin.x);
    EXPECT_EQ(balance->textColor(), ui::Color::rgb(0.7792156862745098, 0, 0));
    auto* positive
        = dynamic_cast<ui::Label*>(list().viewForHeaderInSection(table, 0)->viewWithTag(TodayTableView::kBalanceTag));
    EXPECT_EQ(positive->textColor(), ui::Color::rgb(0, 111 / 255.0, 229 / 255.0));

    for (int row = 0; row < 3; ++row) {
        auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        SCOPED_TRACE(row);
        ASSERT_TRUE(cell);
        auto& content = cell->contentView();
        auto time = content.viewWithTag(TodayTableView::kTimeTag)->frame();
        auto dot = content.viewWithTag(TodayTableView::kDotTag)->frame();
        auto category = content.viewWithTag(TodayTableView::kCategoryTag)->frame();
        auto amount = content.viewWithTag(TodayTableView::kAmountTag)->frame();
        EXPECT_LE(time.origin.x + time.size.width, dot.origin.x) << row;
        EXPECT_LE(dot.origin.x + dot.size.width, category.origin.x) << row;
        EXPECT_LT(category.origin.x + category.size.width, amount.origin.x) << row;
        EXPECT_LE(amount.origin.x + amount.size.width, content.bounds().size.width) << row;
    }

    ASSERT_TRUE(driver.snapshot("today-widget-light.png"));
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Dark);
    window->setBackgroundColor(ui::Color::withWhite(0.12));
    list().reloadTableData();
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(TodayTableView::kCategoryTag))->textColor(),
        ui::Color::withWhite(0.9));
    ASSERT_TRUE(driver.snapshot("today-widget-dark.png"));
}

// The rows used to show in the file's order (the app writes the incomes before the expenses), so
// the five shown could leave out the day's latest ones.
TEST_F(TodayWidgetTest, AnAccountWithSevenRowsShowsItsFiveNewest)
{
    TodayExpenseData record;
    record.ad_.name_ = "Cash";
    record.ad_.balance_ = "$0.00";
    // Rows 0, 2, 4 and 6 are incomes, listed first as the app writes them; row n is n minutes old.
    for (int n : { 0, 2, 4, 6, 1, 3, 5 })
        record.dailyExpenseData_.push_back(DailyExpenseData {
            "Row " + std::to_string(n), "$1.00", base::Clock::now().dateByAddingTimeInterval(-60.0 * n), n % 2 == 1 });
    writeSuite(suiteWithBlob(base::Value(base::Archive::archivedData(record))));
    show();

    EXPECT_EQ(list().tableView()->numberOfRowsInSection(0), 5);
    std::string categories;
    for (int row = 0; row < 5; ++row) {
        auto cell = list().tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell);
        categories += text(cell->contentView().viewWithTag(TodayTableView::kCategoryTag)) + ";";
    }
    EXPECT_EQ(categories, "Row 0;Row 1;Row 2;Row 3;Row 4;");
    EXPECT_DOUBLE_EQ(list().todayTableViewCtrlHeight(), 5 * 30 + 30 + 20);
}

// Whatever state the shared file is in, the widget shows "No data" instead of crashing, and
// leaves the file exactly as it found it.
TEST_F(TodayWidgetTest, AMissingOrDamagedFileShowsNoDataAndStaysUntouched)
{
    TodayExpenseData good;
    good.ad_.name_ = "Cash";
    auto archive = base::Archive::archivedData(good);
    std::string wrongType(archive.begin(), archive.end());
    wrongType.replace(wrongType.find("\"accountName\":\"Cash\""), 20, "\"accountName\":[1,2]");
    const std::string junk = "not an archive";

    struct Case {
        const char* what;
        std::optional<std::string> contents; // nothing: no file at all
    };
    const Case cases[] = {
        { "no file", std::nullopt },
        { "a cut-off file", fixture("today-suite-damaged.json") },
        { "an empty file", std::string() },
        { "a list instead of a dictionary", std::string("[1, 2, 3]") },
        { "the days are text", std::string(R"({"todayExpenseDict": "15/01/2026"})") },
        { "today's entry is a number", std::string(R"({"todayExpenseDict": {"15/01/2026": 12}})") },
        { "a record that is text", suiteWithBlob(base::Value("Cash")) },
        { "a record of bytes that are no archive",
            suiteWithBlob(base::Value(base::Value::Data(junk.begin(), junk.end()))) },
        { "a record with a field of the wrong type",
            suiteWithBlob(base::Value(base::Value::Data(wrongType.begin(), wrongType.end()))) },
        { "only another day", fixture("today-suite.json", "14/01/2026") },
        { "nesting past the limit", std::string(200, '[') + std::string(200, ']') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(TodayDataClient::suiteFile());
        if (c.contents)
            writeSuite(*c.contents);
        show();
        EXPECT_EQ(list().tableView()->numberOfSections(), 0);
        EXPECT_FALSE(list().noDataLabel()->isHidden());
        EXPECT_EQ(list().noDataLabel()->text(), "No data");
        EXPECT_DOUBLE_EQ(list().todayTableViewCtrlHeight(), 20);
        if (c.contents) {
            EXPECT_EQ(readFile(TodayDataClient::suiteFile()), *c.contents);
            // Nothing was set aside or written beside it.
            int files = 0;
            for ([[maybe_unused]] const auto& entry :
                std::filesystem::directory_iterator(TodayDataClient::suiteFile().parent_path()))
                ++files;
            EXPECT_EQ(files, 1);
        }
        resetScreen();
    }
    writeSuite(fixture("today-suite-damaged.json"));
    show();
    ASSERT_TRUE(driver.snapshot("today-widget-no-data.png"));
}

// While the app's passcode lock is on, the widget shows the accounts' names, never a balance or
// a transaction; a flag it cannot read counts as on.
TEST_F(TodayWidgetTest, NoBalancesWhileTheAppIsLocked)
{
    struct Case {
        const char* what;
        std::string contents;
        bool locked;
    };
    auto good = fixture("today-suite.json");
    auto strange = good;
    strange.replace(strange.find("false"), 5, "{\"on\": 1}");
    const Case cases[] = {
        { "lock on", fixture("today-suite-locked.json"), true },
        { "a flag of another type", strange, true },
        { "lock off", good, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSuite(c.contents);
        show();
        EXPECT_EQ(list().isLocked(), c.locked);
        if (c.locked) {
            EXPECT_EQ(shownHeaders(), "Cash=;Savings account with a long name=;");
            EXPECT_EQ(shownRows(), "//");
            EXPECT_FALSE(driver.find("$80.50"));
            EXPECT_FALSE(driver.find("$100.00"));
            EXPECT_DOUBLE_EQ(list().todayTableViewCtrlHeight(), 2 * 30 + 20);
        } else {
            EXPECT_TRUE(driver.find("$80.50"));
            EXPECT_TRUE(driver.find("$100.00"));
        }
        if (c.locked && std::string(c.what) == "lock on") {
            ASSERT_TRUE(driver.snapshot("today-widget-locked.png"));
        }
        resetScreen();
    }
}

// Times used to be written "hh:mm" whatever the user's clock: 14:23 read "02:23", a night time.
// They follow the locale's own clock.
TEST_F(TodayWidgetTest, TimesFollowTheLocalesClock)
{
    const auto afternoon = base::Date::fromTimeIntervalSince1970(1768487000); // 2026-01-15 14:23:20 UTC
    const auto morning = base::Date::fromTimeIntervalSince1970(1768459380); // 2026-01-15 06:43 UTC
    struct Case {
        const char* locale;
        const char* afternoon;
        const char* morning;
    };
    // The 12-hour clocks carry their marker; ICU may put a narrow space before it, so only the
    // parts around it are compared.
    const Case cases[] = {
        { "en_GB", "14:23", "06:43" },
        { "de_DE", "14:23", "06:43" },
        { "fr_FR", "14:23", "06:43" },
        { "en_US", "2:23|PM", "6:43|AM" },
    };
    for (const auto& c : cases) {
        base::Locale::setCurrent(base::Locale(c.locale));
        for (auto [date, expected] : { std::pair { afternoon, c.afternoon }, std::pair { morning, c.morning } }) {
            auto shown = TodayTableView::dateFormatter(date);
            std::string want = expected;
            auto bar = want.find('|');
            if (bar == std::string::npos) {
                EXPECT_EQ(shown, want) << c.locale;
                continue;
            }
            EXPECT_EQ(shown.rfind(want.substr(0, bar), 0), 0u) << c.locale << ": " << shown;
            EXPECT_NE(shown.find(want.substr(bar + 1)), std::string::npos) << c.locale << ": " << shown;
        }
    }
}

// While the lock is on the app writes only the locked flag: the widget said "No data", as if the
// user had spent nothing. It says the app is locked.
TEST_F(TodayWidgetTest, SaysTheAppIsLockedInsteadOfNoData)
{
    struct Case {
        const char* what;
        std::string contents;
        const char* message; // nothing: the label is hidden
    };
    const Case cases[] = {
        { "the app's locked file: the flag alone", R"({"kAppPasscodeEnabled": true})", "Tallibo is locked" },
        { "an older locked file with names", fixture("today-suite-locked.json"), "Tallibo is locked" },
        { "unlocked, nothing today", R"({"kAppPasscodeEnabled": false})", "No data" },
        { "unlocked with rows", fixture("today-suite.json"), nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSuite(c.contents);
        show();
        auto& label = *list().noDataLabel();
        EXPECT_EQ(label.isHidden(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(label.text(), c.message);
        }
        EXPECT_EQ(list().tableView()->isHidden(), list().isLocked()) << "no list under the lock message";
        if (std::string(c.what).starts_with("the app's locked file")) {
            ASSERT_TRUE(driver.snapshot("today-widget-locked-message.png"));
        }
        resetScreen();
    }
}

// The widget follows the file the app replaces, and moves to the next day's entry at midnight.
TEST_F(TodayWidgetTest, RefreshesWhenTheFileChangesAndAtMidnight)
{
    show();
    EXPECT_FALSE(list().noDataLabel()->isHidden());

    auto twoDays = fixture("today-suite.json");
    twoDays.replace(twoDays.find("\"15/01/2026\""), 0, "\"16/01/2026\": [],\n");
    writeSuite(twoDays);
    driver.advance(TodayViewController::kCheckInterval + 0.5);
    EXPECT_TRUE(driver.find("Cash"));
    EXPECT_TRUE(driver.find("$80.50"));
    EXPECT_TRUE(list().noDataLabel()->isHidden());

    writeSuite(fixture("today-suite-locked.json"));
    driver.advance(TodayViewController::kCheckInterval + 0.5);
    EXPECT_TRUE(list().isLocked());
    EXPECT_FALSE(driver.find("$80.50"));

    writeSuite(twoDays);
    driver.advance(TodayViewController::kCheckInterval + 0.5);
    EXPECT_TRUE(driver.find("$80.50"));
    // 12:00 now: just past midnight the next day's (empty) entry is shown.
    base::Clock::set(base::Clock::now().dateByAddingTimeInterval(12 * 3600 - 1));
    driver.advance(2 * TodayViewController::kCheckInterval + 0.5);
    EXPECT_EQ(list().tableView()->numberOfSections(), 0);
    EXPECT_FALSE(list().noDataLabel()->isHidden());
}

TEST_F(TodayWidgetTest, AClickAnywhereOpensTheApp)
{
    writeSuite(fixture("today-suite.json"));
    show();
    // A row, a header and the empty space under the list.
    for (const char* text : { "Coffee", "Savings account with a long name" }) {
        auto view = driver.find(text);
        ASSERT_TRUE(view) << text;
        auto centre
            = view->convertPoint(ui::Point { view->bounds().size.width / 2, view->bounds().size.height / 2 }, nullptr);
        driver.tapAt(centre);
        SCOPED_TRACE(text);
        EXPECT_EQ(context->opened.size(), text[0] == 'C' ? 1u : 2u);
    }
    driver.tapAt(ui::Point { 100, 400 });
    EXPECT_EQ(context->opened, (std::vector<std::string> { "tallibo://", "tallibo://", "tallibo://" }));
}

} // namespace

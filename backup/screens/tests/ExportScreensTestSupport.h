#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/Paths.h"
#include "platform/data/tests/CheckedInsert.h"
#include "platform/host/Driver.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "backup/screens/EmailTransactionView.h"
#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/tests/AccountFrame.h"
#include "store/AccountManager.h"
#include "store/tests/StoreTestSupport.h"

namespace exporttest {

// The frame a popup talks to: the store's default account.
using FakeFrame = interfacetest::StoreDefaultFrame;

// What a command prints, whole.
inline std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

using Records = std::vector<std::vector<std::string>>;

// The CSV records of `text`, as Python's csv module reads them.
inline Records parseCsv(const std::string& text)
{
    auto file = base::Paths::home() / "parsed.csv";
    std::ofstream(file, std::ios::binary) << text;
    auto output
        = commandOutput("python3 -c 'import csv, json, sys; "
                        "print(json.dumps(list(csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\")))))' '"
            + file.string() + "'");
    auto parsed = nlohmann::json::parse(output, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << output;
    return parsed.is_discarded() ? Records {} : parsed.get<Records>();
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A store with the default account "Home" and a window whose root is a plain controller, over
// which a test opens the e-mail popup as the menu does.
class ExportScreenTest : public storetest::StoreTest {
protected:
    explicit ExportScreenTest(std::string_view device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        storetest::StoreTest::SetUp();
        home = makeAccount("Home", 1);
        AppCentral::instance().setAppScreenWidth(float(ui::Screen::main().bounds().size.width));
        window = std::make_shared<ui::Window>();
        root = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    void TearDown() override
    {
        window->setHidden(true);
        services::ServiceSettings::reset();
        AppCentral::instance().setAppScreenWidth(0);
        storetest::StoreTest::TearDown();
    }

    std::shared_ptr<EmailTransactionView> openPopup()
    {
        root->view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
        auto popup = EmailTransactionView::create(window->bounds(), { { 20, 200 }, { 335, 50 } }, frame);
        window->addSubview(popup);
        driver.pumpUntilIdle();
        return popup;
    }

    void tap(const std::string& identifier)
    {
        auto status = driver.tapId(identifier);
        ASSERT_TRUE(status.isOk()) << identifier << ": " << status.message();
        driver.pumpUntilIdle();
    }

    // The open chooser of that class, found from its first row.
    template <typename Chooser> std::shared_ptr<Chooser> chooserOf(const std::string& name)
    {
        auto view = driver.findId(name + ".row0");
        for (auto* at = view.get(); at; at = at->superview())
            if (auto chooser = std::dynamic_pointer_cast<Chooser>(at->sharedView()))
                return chooser;
        return nullptr;
    }

    // Lets a chooser's delayed close run.
    void settle()
    {
        driver.advance(1);
        driver.pumpUntilIdle();
    }

    // Runs the main queue until `done` holds, waiting for work of other threads (at most ~10 s).
    template <typename Done> bool waitFor(Done done)
    {
        for (int turn = 0; turn < 1000 && !done(); ++turn) {
            driver.advance(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        driver.pumpUntilIdle();
        return done();
    }

    // Mail can leave: a command that reads the message and succeeds. A message without recipients
    // still goes to the outbox.
    void configureMail()
    {
        auto script = base::Paths::home() / "sendmail-ok";
        std::ofstream(script) << "#!/bin/sh\ncat > /dev/null\nexit 0\n";
        ::chmod(script.c_str(), 0700);
        services::ServiceSettings::set(services::ServiceSettings::Setting::SendmailCommand, script.string());
    }

    std::shared_ptr<data::Object> addRow(const char* entity, const std::shared_ptr<data::Object>& owner,
        const char* amount, const std::string& category, base::Date date, const std::string& comments = "")
    {
        static int stamp = 0;
        auto row = data::testing::insertChecked(*context, entity);
        if (!row)
            return nullptr;
        row->setValue("amount", storetest::dec(amount));
        row->setValue("category", category);
        row->setValue("date", date);
        row->setValue("creationDate", date);
        row->setValue("comments", comments);
        row->setValue("notification", "None");
        row->setValue("unixTimeStamp", std::to_string(1700000000 + ++stamp));
        row->setValue("modifiedTime", std::to_string(1700000000 + stamp));
        row->setValue("account", owner);
        EXPECT_TRUE(context->save().isOk());
        return row;
    }

    host::Driver driver;
    std::shared_ptr<data::Object> home;
    std::shared_ptr<FakeFrame> frame = std::make_shared<FakeFrame>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

} // namespace exporttest

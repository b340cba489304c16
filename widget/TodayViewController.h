#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Status.h"
#include "platform/base/Timer.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include "widget/TodayDataClient.h"
#include "widget/TodayTableView.h"

// What the widget's window asks of the desktop: to open one of the app's links, which brings the
// app to the front (the program hands it to the running app, or starts the app with it).
class TodayWidgetContext {
public:
    virtual ~TodayWidgetContext() = default;
    [[nodiscard]] virtual base::Status openURL(const std::string& url) = 0;
};

// The Today widget's screen: the list of accounts and today's transactions; a click anywhere on it
// opens the app through "tallibo://". It reads the shared data again when the app replaces the
// file and when the day changes at midnight (a one-second check of the file and the day). Main
// thread.
class TodayViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kCheckInterval = 1;
    static constexpr const char* kAppURL = "tallibo://";

    explicit TodayViewController(std::weak_ptr<TodayWidgetContext> context, TodayDataClient client = TodayDataClient());
    ~TodayViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Opens the app.
    void launchApp(ui::GestureRecognizer& recognizer);
    // Reads the data again when the file or the day changed since the last read.
    void refreshIfNeeded();
    // The click opens the app wherever it lands, also on the table's rows, whose own tap it shares.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

    const std::shared_ptr<TodayTableView>& todayTableView() const { return todayTableView_; }

private:
    struct FileStamp {
        bool exists = false;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp stampOfFile() const;

    std::shared_ptr<TodayTableView> todayTableView_;
    std::weak_ptr<TodayWidgetContext> context_;
    TodayDataClient client_;
    std::filesystem::path file_;
    FileStamp lastStamp_;
    std::string lastDay_;
    std::shared_ptr<base::Timer> checkTimer_;
};

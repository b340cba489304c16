#include "widget/TodayViewController.h"

#include "platform/base/Log.h"

TodayViewController::TodayViewController(std::weak_ptr<TodayWidgetContext> context, TodayDataClient client)
    : context_(std::move(context))
    , client_(std::move(client))
    , file_(client_.file())
{
}

TodayViewController::~TodayViewController()
{
    if (checkTimer_)
        checkTimer_->invalidate();
}

void TodayViewController::viewDidLoad()
{
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(
        std::weak_ptr<TodayViewController>(std::static_pointer_cast<TodayViewController>(shared_from_this())),
        &TodayViewController::launchApp);
    tap->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(
        std::static_pointer_cast<TodayViewController>(shared_from_this())));
    lastStamp_ = stampOfFile();
    lastDay_ = client_.getCurrentDateString();
    todayTableView_ = TodayTableView::create(ui::Rect { { 0, 0 }, view()->bounds().size }, client_);
    todayTableView_->addGestureRecognizer(tap);
    view()->addSubview(todayTableView_);

    std::weak_ptr<TodayViewController> weak = std::static_pointer_cast<TodayViewController>(shared_from_this());
    checkTimer_ = base::Timer::scheduled(kCheckInterval, base::Timer::Repeats::Yes, [weak] {
        if (auto self = weak.lock())
            self->refreshIfNeeded();
    });
}

void TodayViewController::viewWillAppear(bool)
{
    todayTableView_->setFrame(view()->bounds());
}

void TodayViewController::viewDidAppear(bool)
{
    todayTableView_->reloadTableData();
}

void TodayViewController::launchApp(ui::GestureRecognizer&)
{
    std::string url = kAppURL;
    base::trace("Url " + url);
    auto context = context_.lock();
    if (!context)
        return;
    if (auto status = context->openURL(url); !status)
        base::log("The app could not be opened: " + status.message());
}

bool TodayViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    ui::GestureRecognizer&, ui::GestureRecognizer&)
{
    return true;
}

void TodayViewController::refreshIfNeeded()
{
    auto stamp = stampOfFile();
    auto day = client_.getCurrentDateString();
    if (stamp == lastStamp_ && day == lastDay_)
        return;
    lastStamp_ = stamp;
    lastDay_ = day;
    if (todayTableView_)
        todayTableView_->reloadData();
}

TodayViewController::FileStamp TodayViewController::stampOfFile() const
{
    FileStamp stamp;
    std::error_code error;
    auto status = std::filesystem::status(file_, error);
    if (error || !std::filesystem::exists(status))
        return stamp;
    stamp.exists = true;
    stamp.time = std::filesystem::last_write_time(file_, error);
    stamp.size = std::filesystem::file_size(file_, error);
    return stamp;
}

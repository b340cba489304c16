#include "shell/PurseAppStoreStack.h"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/ui/Application.h"

#include "store/PurseAppModel.h"

std::shared_ptr<const data::Model> PurseAppStoreStack::managedObjectModel() const
{
    return PurseAppModel::model();
}

std::filesystem::path PurseAppStoreStack::applicationDocumentsDirectory()
{
    return base::Paths::documents();
}

std::filesystem::path PurseAppStoreStack::storePath()
{
    return applicationDocumentsDirectory() / kStoreFileName;
}

std::string PurseAppStoreStack::dataFoldersUsage()
{
    std::string usage = "Data: $TALLIBO_HOME, else $XDG_DATA_HOME/tallibo, else ~/.local/share/tallibo:\n";
    usage += "  Documents/" + std::string(kStoreFileName) + "   the store; exports and backups beside it\n";
    usage += "  Preferences/, Shared/       the settings\n"
             "  Logs/tallibo.log            the log\n";
    return usage;
}

PurseAppStoreStack::Opened PurseAppStoreStack::open(bool withContext)
{
    Opened opened;
    opened.store = data::Store::open(storePath(), PurseAppModel::model(), opened.error);
    if (!opened.store) {
        base::log("Unresolved error " + opened.error.message() + ", " + storePath().string());
        return opened;
    }
    // For window tests of what a crash leaves in the store's log: with TALLIBO_TEST_KEEP_COMMITS_IN_LOG
    // set, the store folds no commit into its file, as a process killed between its commits and
    // their folds leaves them.
    if (!base::Paths::environment("TALLIBO_TEST_KEEP_COMMITS_IN_LOG").empty())
        opened.store->setFoldsCommitsForTesting(false);
    if (withContext)
        opened.context = data::Context::make(opened.store);
    return opened;
}

void PurseAppStoreStack::openInBackground(std::function<void()> opened)
{
    if (store_ || openTried_) {
        base::Dispatch::main().async(std::move(opened));
        return;
    }
    openTried_ = true;
    auto promise = std::make_shared<std::promise<Opened>>();
    opening_ = promise->get_future().share();
    base::Dispatch::globalThenMain([promise, opened = std::move(opened)]() mutable -> std::function<void()> {
        promise->set_value(open(true));
        return std::move(opened);
    });
}

void PurseAppStoreStack::takeOpened()
{
    if (!opening_.valid())
        return;
    auto opened = opening_.get();
    opening_ = {};
    store_ = opened.store;
    context_ = opened.context;
    openError_ = opened.error;
}

std::shared_ptr<data::Store> PurseAppStoreStack::persistentStoreCoordinator()
{
    takeOpened();
    if (store_ || openTried_)
        return store_;
    openTried_ = true;
    auto opened = open(false);
    store_ = opened.store;
    openError_ = opened.error;
    return store_;
}

std::shared_ptr<data::Context> PurseAppStoreStack::managedObjectContext()
{
    takeOpened();
    if (context_)
        return context_;
    auto store = persistentStoreCoordinator();
    if (!store)
        return nullptr;
    context_ = data::Context::make(store);
    return context_;
}

base::Status PurseAppStoreStack::saveContext()
{
    if (!context_ || !context_->hasChanges())
        return base::Status::ok();
    auto status = context_->save();
    if (!status)
        base::log("Unresolved error " + status.message() + ", " + storePath().string());
    return status;
}

void PurseAppStoreStack::checkpointStore()
{
    if (!store_)
        return;
    auto checkpoint = [store = store_] {
        if (auto status = store->checkpoint(); !status)
            base::log(status.message());
    };
    if (context_)
        context_->perform(checkpoint);
    else
        checkpoint();
}

base::Status PurseAppStoreStack::closeStore()
{
    if (opening_.valid()) {
        // An open still under way ends first (the window meanwhile drawn): what it opened is closed.
        auto opened = opening_;
        auto isOpen = [opened] { return opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        if (!ui::Application::sharedApplication().waitWhileClosing(isOpen))
            opened.wait();
        takeOpened();
    }
    if (!store_)
        return base::Status::ok();
    auto close = [store = store_, context = context_] {
        base::Status status;
        if (context && context->hasChanges()) {
            if (status = context->save(); !status)
                status = status.withPrefix("The changes not saved yet were lost at the close: ");
        }
        auto closed = store->close();
        return status ? closed : status;
    };
    base::Status status;
    if (!context_) {
        status = close();
    } else {
        // The context's thread runs it under the context's lock, after the work queued before.
        auto closing = std::make_shared<std::promise<base::Status>>();
        auto closed = closing->get_future();
        context_->perform([close, closing] {
            closing->set_value(close());
            base::Dispatch::main().async([] {}); // the window's wait looks again
        });
        auto isClosed = [&closed] { return closed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        if (!ui::Application::sharedApplication().waitWhileClosing(isClosed))
            closed.wait();
        status = closed.get();
    }
    if (!status)
        base::log(status.message());
    return status;
}

base::Status PurseAppStoreStack::resetPersistentStore()
{
    takeOpened();
    context_.reset();
    store_.reset();
    openTried_ = false;
    openError_ = base::Status::ok();
    for (const char* suffix : { "", "-wal", "-shm" }) {
        std::error_code error;
        auto path = storePath();
        path += suffix;
        std::filesystem::remove(path, error);
        if (error)
            return base::Status::systemError("Could not delete " + path.string(), error);
    }
    if (!persistentStoreCoordinator())
        return openError_;
    return base::Status::ok();
}

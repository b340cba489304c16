#include "shell/PurseAppStoreStack.h"

#include <functional>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"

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

std::shared_ptr<data::Store> PurseAppStoreStack::persistentStoreCoordinator()
{
    if (store_ || openTried_)
        return store_;
    openTried_ = true;
    base::Status error;
    store_ = data::Store::open(storePath(), managedObjectModel(), error);
    if (!store_) {
        openError_ = error;
        base::log("Unresolved error " + error.message() + ", " + storePath().string());
    }
    return store_;
}

std::shared_ptr<data::Context> PurseAppStoreStack::managedObjectContext()
{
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

namespace {

// Runs a store operation under the context's lock, when there is a context.
base::Status underContextLock(const std::shared_ptr<data::Context>& context, const std::function<base::Status()>& work)
{
    if (!context)
        return work();
    base::Status status;
    context->performAndWait([&] { status = work(); });
    return status;
}

} // namespace

base::Status PurseAppStoreStack::checkpointStore()
{
    if (!store_)
        return base::Status::ok();
    auto status = underContextLock(context_, [this] { return store_->checkpoint(); });
    if (!status)
        base::log(status.message());
    return status;
}

base::Status PurseAppStoreStack::closeStore()
{
    if (!store_)
        return base::Status::ok();
    auto status = underContextLock(context_, [this] { return store_->close(); });
    if (!status)
        base::log(status.message());
    return status;
}

base::Status PurseAppStoreStack::resetPersistentStore()
{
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

#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/base/Status.h"
#include "platform/data/Context.h"
#include "platform/data/Model.h"
#include "platform/data/Store.h"

// The one object store of the process: the model "PurseApp", the SQLite file "PurseApp.sqlite"
// in the Documents folder, and the one context every part of the app uses. Each piece is made on
// its first request and kept. The application delegate owns the stack.
//
// A store that cannot be opened (a damaged file, one from a newer version) is left exactly as it
// is on disk: the stack then has no context and openError() says why, so the app can tell the
// user instead of ending on its own. Main thread.
class PurseAppStoreStack {
public:
    static constexpr const char* kStoreFileName = "PurseApp.sqlite";

    PurseAppStoreStack() = default;
    PurseAppStoreStack(const PurseAppStoreStack&) = delete;
    PurseAppStoreStack& operator=(const PurseAppStoreStack&) = delete;

    // Opens the store and makes its context off the main thread: a new store is made, and a log
    // left by a crash folded, with flushes to disk that a slow disk may keep waiting for seconds,
    // and the window goes on meanwhile. `opened` runs on the main thread once the open has ended;
    // managedObjectContext() and openError() then answer at once. closeStore() called before
    // then waits for the open, and closes what it opened.
    void openInBackground(std::function<void()> opened);

    std::shared_ptr<const data::Model> managedObjectModel() const;
    // The opened store, or nothing when it cannot be opened (see openError()).
    std::shared_ptr<data::Store> persistentStoreCoordinator();
    // The context, or nothing when the store cannot be opened.
    std::shared_ptr<data::Context> managedObjectContext();
    // Why the store could not be opened; ok while it could (or was not asked for yet).
    const base::Status& openError() const { return openError_; }
    // Why the opened store cannot be written (data::Store::writeProblem); ok when it can, or
    // when there is no store.
    base::Status writeProblem() const { return store_ ? store_->writeProblem() : base::Status::ok(); }

    // Saves when there is a context with changes. On failure the changes stay pending, the file
    // keeps what was last saved, the failure is logged and the status says why.
    [[nodiscard]] base::Status saveContext();

    // Has the store fold its write-ahead log into its main file, so that the main file alone holds
    // every saved row (the window went to the background): on the context's own thread, since it
    // flushes to disk; a failure (changes unsaved, a reader in the way) is logged there. Answers
    // at once.
    void checkpointStore();
    // Saves the changes still unsaved, then closes the store for good (the app quits): no log is
    // left beside the main file, which alone holds every saved row, and the context answers "the
    // store is closed" from then on. Both run on the context's own thread, since they flush to
    // disk; the caller waits for them, the window meanwhile kept drawn by the host
    // (ui::Application::waitWhileClosing()). A failure is logged, and the status says why.
    [[nodiscard]] base::Status closeStore();

    // Deletes the store file (with its companions) and makes a new, empty store; the next
    // managedObjectContext() answers a new context. Nothing in the app calls it.
    // Requires: nobody else holds the old context any more (the registry and the store's
    // context included), so that its connections are closed before the file goes.
    [[nodiscard]] base::Status resetPersistentStore();

    static std::filesystem::path applicationDocumentsDirectory();
    static std::filesystem::path storePath();

    // Where the app keeps its data, as the program's usage (--help) tells it: the home folder
    // and what lies in it.
    static std::string dataFoldersUsage();

private:
    struct Opened {
        std::shared_ptr<data::Store> store;
        std::shared_ptr<data::Context> context;
        base::Status error;
    };
    // Opens the store (and makes its context when `withContext`); any thread.
    static Opened open(bool withContext);
    // Takes what openInBackground() opened, waiting for it when it is still under way.
    void takeOpened();

    std::shared_future<Opened> opening_; // valid while an open in the background is not taken
    std::shared_ptr<data::Store> store_;
    std::shared_ptr<data::Context> context_;
    base::Status openError_;
    bool openTried_ = false;
};

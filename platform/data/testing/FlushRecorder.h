#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/base/AtomicFile.h"

namespace data::testing {

// Records every flush to disk the program makes while it lives, with the thread that made it:
// SQLite's (through a VFS laid over the default one, which every connection opened from the first
// recorder on uses, for the rest of the program) and base::AtomicFile's (through its flush seam).
// For tests that hold a thread, such as the window's, to making no flush, and that check the order
// of flushes. One at a time; made and destroyed on a test's thread.
//
//     data::testing::FlushRecorder flushes;
//     ... // open a store, save
//     EXPECT_EQ(flushes.describeOn(std::this_thread::get_id()), "");
class FlushRecorder {
public:
    struct Flush {
        std::string file; // the file's name, without its folder ("Test.sqlite-wal")
        std::thread::id thread;
        bool bySQLite = false;
    };

    // `beforeAtomicFlush`, when given, runs on the flushing thread before each of AtomicFile's
    // flushes (after it is recorded), as a slow disk would: it may wait. `beforeSQLiteFlush` does
    // the same before each of SQLite's, with the name of the file (as Flush::file has it).
    // A flush of another thread may still be in the seam as the recorder goes: the seam reaches the
    // recorder only through the shim, under its lock, and keeps its own copy of either function.
    explicit FlushRecorder(std::function<void(const std::filesystem::path&)> beforeAtomicFlush = {},
        std::function<void(const std::string& file)> beforeSQLiteFlush = {})
    {
        Shim& shim = Shim::installed();
        {
            std::lock_guard lock(shim.mutex);
            shim.recorder = this;
            if (beforeSQLiteFlush)
                shim.beforeSQLiteFlush
                    = std::make_shared<std::function<void(const std::string&)>>(std::move(beforeSQLiteFlush));
        }
        base::AtomicFile::setBeforeFlushForTesting(
            [&shim, beforeAtomicFlush = std::move(beforeAtomicFlush)](const std::filesystem::path& flushed) {
                shim.add({ flushed.filename().string(), std::this_thread::get_id(), false });
                if (beforeAtomicFlush)
                    beforeAtomicFlush(flushed);
            });
    }
    ~FlushRecorder()
    {
        base::AtomicFile::setBeforeFlushForTesting({});
        Shim& shim = Shim::installed();
        std::lock_guard lock(shim.mutex);
        shim.recorder = nullptr;
        shim.beforeSQLiteFlush.reset();
    }
    FlushRecorder(const FlushRecorder&) = delete;
    FlushRecorder& operator=(const FlushRecorder&) = delete;

    std::vector<Flush> flushes() const
    {
        std::lock_guard lock(Shim::installed().mutex);
        return flushes_;
    }
    // "Test.sqlite-wal by SQLite, Test.sqlite-wal-salts": the flushes `thread` made, in order; only
    // those of files whose path holds `part`, when it is given.
    std::string describeOn(std::thread::id thread, std::string_view part = {}) const
    {
        std::string text;
        for (const auto& flush : flushes()) {
            if (flush.thread == thread && flush.file.find(part) != std::string::npos)
                text += (text.empty() ? "" : ", ") + flush.file + (flush.bySQLite ? " by SQLite" : "");
        }
        return text;
    }
    void forget()
    {
        std::lock_guard lock(Shim::installed().mutex);
        flushes_.clear();
    }

private:
    // The VFS laid over the default one: registered once, the new default for good, so that no
    // connection outlives the VFS it was opened with.
    struct Shim {
        sqlite3_vfs* base = nullptr;
        sqlite3_vfs vfs {};
        std::mutex mutex;
        FlushRecorder* recorder = nullptr; // guarded by mutex
        std::shared_ptr<std::function<void(const std::string&)>> beforeSQLiteFlush; // guarded by mutex

        void add(Flush flush)
        {
            std::lock_guard lock(mutex);
            if (recorder)
                recorder->flushes_.push_back(std::move(flush));
        }
        // Records one of SQLite's flushes, then runs the recorder's hook for it, outside the lock.
        void addBySQLite(const std::string& file)
        {
            std::shared_ptr<std::function<void(const std::string&)>> hook;
            {
                std::lock_guard lock(mutex);
                if (recorder)
                    recorder->flushes_.push_back({ file, std::this_thread::get_id(), true });
                hook = beforeSQLiteFlush;
            }
            if (hook)
                (*hook)(file);
        }

        static Shim& installed()
        {
            static Shim* shim = [] {
                auto* made = new Shim;
                made->base = sqlite3_vfs_find(nullptr);
                made->vfs = *made->base;
                made->vfs.zName = "tallibo-flush-recorder";
                made->vfs.szOsFile = int(sizeof(File)) + made->base->szOsFile;
                made->vfs.pAppData = made;
                made->vfs.xOpen = &FlushRecorder::open;
                sqlite3_vfs_register(&made->vfs, 1);
                return made;
            }();
            return *shim;
        }
    };

    // A file of the default VFS, preceded by what the shim needs to forward to it.
    struct File {
        sqlite3_file base; // must be first: SQLite hands this back
        sqlite3_io_methods methods;
        Shim* shim;
        std::string name;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* opened, int flags, int* outFlags)
    {
        auto* shim = static_cast<Shim*>(vfs->pAppData);
        auto* file = new (opened) File {};
        file->shim = shim;
        file->name = name ? std::filesystem::path(name).filename().string() : std::string();
        const int result = shim->base->xOpen(shim->base, name, file->real(), flags, outFlags);
        if (result != SQLITE_OK || !file->real()->pMethods) {
            file->~File();
            opened->pMethods = nullptr;
            return result;
        }
        file->methods = *file->real()->pMethods;
        file->methods.xClose = &FlushRecorder::close;
        file->methods.xSync = &FlushRecorder::sync;
#define TALLIBO_FORWARD(method)                                                                                        \
    file->methods.method = [](sqlite3_file* f, auto... arguments) {                                                    \
        auto* real = reinterpret_cast<File*>(f)->real();                                                               \
        return real->pMethods->method(real, arguments...);                                                             \
    }
        TALLIBO_FORWARD(xRead);
        TALLIBO_FORWARD(xWrite);
        TALLIBO_FORWARD(xTruncate);
        TALLIBO_FORWARD(xFileSize);
        TALLIBO_FORWARD(xLock);
        TALLIBO_FORWARD(xUnlock);
        TALLIBO_FORWARD(xCheckReservedLock);
        TALLIBO_FORWARD(xFileControl);
        TALLIBO_FORWARD(xSectorSize);
        TALLIBO_FORWARD(xDeviceCharacteristics);
        if (file->methods.iVersion >= 2) {
            TALLIBO_FORWARD(xShmMap);
            TALLIBO_FORWARD(xShmLock);
            TALLIBO_FORWARD(xShmBarrier);
            TALLIBO_FORWARD(xShmUnmap);
        }
        if (file->methods.iVersion >= 3) {
            TALLIBO_FORWARD(xFetch);
            TALLIBO_FORWARD(xUnfetch);
        }
#undef TALLIBO_FORWARD
        file->base.pMethods = &file->methods;
        return SQLITE_OK;
    }

    static int close(sqlite3_file* opened)
    {
        auto* file = reinterpret_cast<File*>(opened);
        auto* real = file->real();
        const int result = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        file->~File();
        return result;
    }

    static int sync(sqlite3_file* opened, int flags)
    {
        auto* file = reinterpret_cast<File*>(opened);
        file->shim->addBySQLite(file->name);
        auto* real = file->real();
        return real->pMethods->xSync(real, flags);
    }

    std::vector<Flush> flushes_; // guarded by the shim's mutex
};

} // namespace data::testing

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/ShortcutItem.h"

namespace ui {

class Application;

// A file the user opened that could not be taken in, and why.
struct RefusedFile {
    enum class Reason {
        NotAFile, // nothing readable at the path: no file, a folder, a device
        NotABackup, // a file of another kind than the app opens
        Unreadable, // the file could not be read
        TooLarge, // larger than any file the app opens
        DiskFull, // no room to copy it in
        NotCopied, // the copy failed for another reason
    };
    std::string name; // the file's name, as the user knows it
    Reason reason = Reason::NotCopied;
};

// What the app was started with: a quick action, or a URL to open (a "tallibo://" link, or the
// "file://" URL of an opened file copied into the Inbox folder), or a file it could not open.
struct LaunchOptions {
    std::optional<ShortcutItem> shortcutItem;
    std::optional<std::string> url;
    std::optional<RefusedFile> refusedFile;
};

// The app's answers to the life-cycle events of ui::Application. Every operation is optional.
// Main thread only.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Returning false after a launch with a quick action keeps the quick action from being
    // delivered again through applicationPerformActionForShortcutItem (the app handles it itself);
    // after a launch with a URL, false keeps the URL from applicationOpenURL.
    virtual bool applicationDidFinishLaunchingWithOptions(Application& application, const LaunchOptions& options)
    {
        (void)application;
        (void)options;
        return true;
    }
    virtual void applicationWillResignActive(Application& application) { (void)application; }
    virtual void applicationDidEnterBackground(Application& application) { (void)application; }
    virtual void applicationWillEnterForeground(Application& application) { (void)application; }
    virtual void applicationDidBecomeActive(Application& application) { (void)application; }
    virtual void applicationWillTerminate(Application& application) { (void)application; }
    // A URL handed to the app; returns whether the app took it.
    virtual bool applicationOpenURL(Application& application, const std::string& url)
    {
        (void)application;
        (void)url;
        return false;
    }
    // A file the user opened (at the launch or while the app runs) could not be taken in: the
    // app says so.
    virtual void applicationDidRefuseFile(Application& application, const RefusedFile& file)
    {
        (void)application;
        (void)file;
    }
    // A quick action while the app runs; the completion gets whether it was handled.
    virtual void applicationPerformActionForShortcutItem(
        Application& application, const ShortcutItem& item, std::function<void(bool handled)> completion)
    {
        (void)application;
        (void)item;
        completion(false);
    }
};

} // namespace ui

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class Image;
class View;
class ViewController;
class Window;
}

// The screens that one part of the app opens but another part builds: the categories, the recurring
// transactions, the backup by e-mail, the automatic backup, the cloud sync screen and the accounts
// screen, the account transfer popup and the export popups (e-mail and spreadsheet upload). So the
// settings, the dashboard and the reports open them without including each other's screens. The
// shell installs a maker for each one that exists; a row whose maker is not installed shows an
// alert saying the screen is not available yet and that nothing was changed. Main thread.
class ScreenDestinations {
public:
    enum class Screen { Categories, RecurringTransactions, BackupRestore, AutomaticBackup, CloudSync, Accounts };
    enum class Popup { EmailTransactions, UploadSpreadsheet };
    using Maker = std::function<std::shared_ptr<ui::ViewController>()>;
    // Opens the transfer popup over `window`, growing from `from` (window coordinates).
    using TransferOpener = std::function<void(ui::Window& window, const ui::Rect& from)>;

    // Opens an export popup over `window`; `from` is the tapped row in window coordinates, shown
    // with its `icon` and `title`. A popup that slides up over a screen goes into `host` when one is
    // given, else over the screen on top.
    using PopupOpener = std::function<void(ui::Window& window, const ui::Rect& from, std::shared_ptr<ui::Image> icon,
        const std::string& title, ui::View* host)>;

    static void setMaker(Screen screen, Maker maker);
    static void setPopupOpener(Popup popup, PopupOpener opener);
    static void setAccountTransferOpener(TransferOpener opener);

    // The screen made by its maker, or nothing (after the alert was shown) when none is installed.
    static std::shared_ptr<ui::ViewController> make(Screen screen);
    // Opens the transfer popup; without an opener shows the alert and answers false.
    static bool openAccountTransfer(ui::Window& window, const ui::Rect& from);
    // Opens the popup; without an opener shows the alert and answers false.
    static bool openPopup(Popup popup, ui::Window& window, const ui::Rect& from, std::shared_ptr<ui::Image> icon,
        const std::string& title, ui::View* host = nullptr);

    // The alert of a screen that is not there yet.
    static void showUnavailable();
    // Forgets every maker (tests).
    static void reset();
};

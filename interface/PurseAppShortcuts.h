#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/ui/ShortcutItem.h"

class AppFrame;

// The app's four quick actions ("New Expense", "New Income", "Search", "Reports") and their
// dispatch to the app frame. Also keeps, for the screens that finish the work later,
// whether a quick action started or resumed the app and which one: the History screen clears it
// after opening its search, the Reports screen after showing itself. Main thread.
class PurseAppShortcuts {
public:
    static PurseAppShortcuts& instance();

    // The four items, in their order.
    static std::vector<ui::ShortcutItem> shortcutItems();
    // Installs the four items as the application's quick actions.
    void createShortcutItem();

    // Keeps the item's type, then sends the root controller the operation of that type. Answers
    // whether the type is one of the four; an unknown type changes nothing.
    bool handleShortCut(const ui::ShortcutItem& item, const std::shared_ptr<AppFrame>& root);

    void setAppLaunchedWithShortcut(bool launched) { appLaunchedWithShortcutIs_ = launched; }
    bool appLaunchedWithShortcut() const { return appLaunchedWithShortcutIs_; }
    void setAppShortcutType(std::optional<std::string> type) { shortcutType_ = std::move(type); }
    const std::optional<std::string>& getAppShortcutType() const { return shortcutType_; }
    void setAppLeftMenuSelected(std::optional<std::string> type) { setAppShortcutType(std::move(type)); }
    const std::optional<std::string>& getAppLeftMenuSelected() const { return getAppShortcutType(); }

    // Forgets the kept state (tests).
    void reset();

private:
    friend class base::NoDestructor<PurseAppShortcuts>; // made once, by instance()
    PurseAppShortcuts() = default;

    bool appLaunchedWithShortcutIs_ = false;
    std::optional<std::string> shortcutType_;
};

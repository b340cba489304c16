#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/Geometry.h"

#include "store/PurseAppModel.h"
#include "store/RepeatType.h"

namespace ui {
class NavigationController;
class View;
}

// The pickers the entry and edit screens open: the account popup and list, the repeat-type popup
// and screen, the repeat-end screen and the category pickers. The account and repeat screens sit
// in folders above this one, so the forms reach them through this interface, which the app's
// frame installs once at start (EntryPickers::setInstance); the category pickers are this folder's own
// and open by default. Each opener lays its picker over `host` (the window) or pushes it onto
// `navigation`, and calls the answer only when the user chose; a cancelled picker calls nothing.
// The other defaults open nothing.
// Main thread.
class EntryPickerOpener {
public:
    using AccountAnswer = std::function<void(const std::shared_ptr<AccountRecord>& account)>;
    using TextAnswer = std::function<void(const std::string& text)>;
    using RepeatTypeAnswer = std::function<void(RepeatType type)>;
    using CategoryAnswer = std::function<void(const std::string& name, std::int64_t iconIdx)>;
    using EndDateAnswer = std::function<void(base::Date date, bool isForever)>;

    virtual ~EntryPickerOpener() = default;

    // The "Select Account" popup, anchored at `rectFrame`, with `account` ticked.
    virtual void openAccountPopup(
        ui::View& host, const ui::Rect& rectFrame, const std::shared_ptr<AccountRecord>& account, AccountAnswer answer);
    // The repeat-type popup on `recurringType`, showing the next date after `startDate`.
    virtual void openRepeatTypePopup(ui::View& host, const ui::Rect& rectFrame, RepeatType recurringType,
        base::Date startDate, RepeatTypeAnswer answer);
    // The category picker of the kind, on `category`.
    virtual void openCategoryPopup(ui::View& host, const std::string& category, bool isExpense, CategoryAnswer answer);

    // The pushed pickers of the older full-screen forms. The answer takes the value; the form
    // then pops back to itself.
    virtual void pushAccountList(
        ui::NavigationController& navigation, const std::shared_ptr<AccountRecord>& account, AccountAnswer answer);
    virtual void pushRepeatTypeList(
        ui::NavigationController& navigation, RepeatType recurringType, base::Date startDate, RepeatTypeAnswer answer);
    // The repeat-end screen; `endDate` is the current end, nothing for no end. The screen refuses
    // an end before `startDate` itself.
    virtual void pushRecurringEndDate(ui::NavigationController& navigation, base::Date startDate,
        std::optional<base::Date> endDate, EndDateAnswer answer);
    virtual void pushCategoryList(
        ui::NavigationController& navigation, const std::string& category, bool isExpense, TextAnswer answer);
};

// Where the screens find the installed opener. Main thread.
class EntryPickers {
public:
    // The installed opener; an opener that opens nothing when none is installed.
    static EntryPickerOpener& instance();
    static void setInstance(std::shared_ptr<EntryPickerOpener> opener);
};

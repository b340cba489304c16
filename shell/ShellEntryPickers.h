#pragma once

#include "entry/screens/popups/EntryPickers.h"

// The pickers of the account and recurring screens, opened for the entry and edit forms, which
// cannot include those folders. Installed by the root controller. Main thread.
class ShellEntryPickers : public EntryPickerOpener {
public:
    void openAccountPopup(ui::View& host, const ui::Rect& rectFrame, const std::shared_ptr<AccountRecord>& account,
        AccountAnswer answer) override;
    void openRepeatTypePopup(ui::View& host, const ui::Rect& rectFrame, RepeatType recurringType, base::Date startDate,
        RepeatTypeAnswer answer) override;
    void pushAccountList(ui::NavigationController& navigation, const std::shared_ptr<AccountRecord>& account,
        AccountAnswer answer) override;
    void pushRepeatTypeList(ui::NavigationController& navigation, RepeatType recurringType, base::Date startDate,
        RepeatTypeAnswer answer) override;
    void pushRecurringEndDate(ui::NavigationController& navigation, base::Date startDate,
        std::optional<base::Date> endDate, EndDateAnswer answer) override;
};

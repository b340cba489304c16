#include "interface/PurseAppShortcuts.h"

#include "platform/base/Localization.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Application.h"

#include "interface/AppFrame.h"

PurseAppShortcuts& PurseAppShortcuts::instance()
{
    static base::NoDestructor<PurseAppShortcuts> shortcuts;
    return *shortcuts;
}

std::vector<ui::ShortcutItem> PurseAppShortcuts::shortcutItems()
{
    return {
        ui::ShortcutItem { "expenseType", base::L("New Expense"), "", "shortcutNewExpense" },
        ui::ShortcutItem { "incomeType", base::L("New Income"), "", "shortcutNewIncome" },
        ui::ShortcutItem { "searchType", base::L("Search"), "", "search" },
        ui::ShortcutItem { "reportType", base::L("Reports"), "", "shortcutReport" },
    };
}

void PurseAppShortcuts::createShortcutItem()
{
    ui::Application::sharedApplication().setShortcutItems(shortcutItems());
}

bool PurseAppShortcuts::handleShortCut(const ui::ShortcutItem& item, const std::shared_ptr<AppFrame>& root)
{
    setAppShortcutType(item.type);
    if (!root)
        return false;
    if (item.type == "expenseType") {
        root->openExpense();
        return true;
    }
    if (item.type == "incomeType") {
        root->openIncome();
        return true;
    }
    if (item.type == "searchType") {
        root->openHistorySearch();
        return true;
    }
    if (item.type == "reportType") {
        root->openReports();
        return true;
    }
    return false;
}

void PurseAppShortcuts::reset()
{
    appLaunchedWithShortcutIs_ = false;
    shortcutType_.reset();
}

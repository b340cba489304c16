#include "recurring/screens/RecurringTransEditViewCtrl.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"

#include "interface/ParentViewRefresher.h"
#include "interface/categories/SelectExpCatViewController.h"
#include "interface/categories/SelectIncCatViewController.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringTemplateEdit.h"

RecurringTransEditViewCtrl::RecurringTransEditViewCtrl()
    : RecurringEditorViewCtrl({ Amount, Date, Recurring, RecurringUntil, Notification, Comments, RowCount })
{
}

std::vector<std::string> RecurringTransEditViewCtrl::rowTitles() const
{
    return { base::L("Amount"), base::L("Category"), base::L("Date"), base::L("Recurring"), base::L("Recurring Until"),
        base::L("Notification"), base::L("Comments") };
}

void RecurringTransEditViewCtrl::showOwnRows(const data::Object& recurring)
{
    setRowValue(Category, recurring.text("category"));
    base::trace("Recurring editor shown: " + value(Category) + " " + value(Amount));
}

RecurringEditSupport::Accent RecurringTransEditViewCtrl::accentOf(int row) const
{
    return row == Category || row == Comments ? RecurringEditSupport::Accent::Yes : RecurringEditSupport::Accent::No;
}

RecurringEditSupport::Opens RecurringTransEditViewCtrl::opensOf(int row) const
{
    return row == Date ? RecurringEditSupport::Opens::Nothing : RecurringEditSupport::Opens::Picker;
}

void RecurringTransEditViewCtrl::close()
{
    ParentViewRefresher::refresh(presentingViewController());
    auto* navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1 && navigation->topViewController() == this) {
        (void)navigation->popViewControllerAnimated(true);
        return;
    }
    auto self = sharedController(); // the dismissal may release the sheet
    dismissViewController(true);
    if (closeHandler_)
        closeHandler_();
}

base::Status RecurringTransEditViewCtrl::deleteItem()
{
    return AutoTransactionController().deleteRecurrTransaction(recurringTransRec_);
}

base::Status RecurringTransEditViewCtrl::storeAmount(const base::Decimal& amount)
{
    RecurringTemplateEdit::Values values;
    values.amount = amount;
    missing_ = {};
    return RecurringTemplateEdit().updateValues(recurringTransRec_, values, &missing_);
}

void RecurringTransEditViewCtrl::incomeCategoryDidSelected(const std::string& category)
{
    storeCategory(category);
}

void RecurringTransEditViewCtrl::expenseCategoryDidSelected(const std::string& category)
{
    storeCategory(category);
}

void RecurringTransEditViewCtrl::storeCategory(const std::string& category)
{
    // The list reports while it is being taken off the stack: the edit waits for that to end.
    std::weak_ptr<RecurringTransEditViewCtrl> weak
        = std::static_pointer_cast<RecurringTransEditViewCtrl>(sharedController());
    base::Dispatch::main().async([weak, category] {
        auto screen = weak.lock();
        if (!screen || !screen->recurringTransRec_)
            return;
        if (category.empty() || category == screen->recurringTransRec_->text("category")) {
            RecurringEditSupport::returnTo(*screen);
            return;
        }
        // An item another program deleted (with its account) is said to be gone, not passed over.
        if (screen->recurringTransRec_->isDeleted()) {
            screen->finish(base::Status::notFound("the recurring item was deleted by another program"));
            return;
        }
        screen->storeInBackground([category](RecurringEditorViewCtrl& self) {
            auto& edited = static_cast<RecurringTransEditViewCtrl&>(self);
            RecurringTemplateEdit::Values values;
            values.category = category;
            edited.missing_ = {};
            return RecurringTemplateEdit().updateValues(edited.recurringTransRec_, values, &edited.missing_);
        });
    });
}

base::Status RecurringTransEditViewCtrl::storeRepeatType(RepeatType repeatType)
{
    return RecurringTemplateEdit().changeRepeatType(recurringTransRec_, repeatType);
}

base::Status RecurringTransEditViewCtrl::storeEndDate(std::optional<base::Date> endDate)
{
    return RecurringTemplateEdit().changeEndDate(recurringTransRec_, endDate);
}

base::Status RecurringTransEditViewCtrl::storeNotification(const std::string& notification)
{
    return RecurringTemplateEdit().updateNotification(recurringTransRec_, notification);
}

base::Status RecurringTransEditViewCtrl::storeComments(const std::string& comments)
{
    RecurringTemplateEdit::Values values;
    values.comments = comments;
    missing_ = {};
    return RecurringTemplateEdit().updateValues(recurringTransRec_, values, &missing_);
}

void RecurringTransEditViewCtrl::openOwnRow(int row)
{
    if (row != Category)
        return; // the Date row opens nothing
    auto self = std::static_pointer_cast<RecurringTransEditViewCtrl>(sharedController());
    const auto& recurring = *recurringTransRec_;
    if (recurring.text("transactionType") == "Income") {
        auto list = std::make_shared<SelectIncCatViewController>();
        list->setSelectedIncCat_(recurring.text("category"));
        list->setDelegate(std::weak_ptr<SelectIncCatViewDelegate>(self));
        push(list);
        return;
    }
    auto list = std::make_shared<SelectExpCatViewController>();
    list->setSelectedIncCat_(recurring.text("category"));
    list->setDelegate(std::weak_ptr<SelectExpCatViewDelegate>(self));
    push(list);
}

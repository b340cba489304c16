#include "entry/CategoryNameCheck.h"

#include "platform/base/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StringUtils.h"

namespace CategoryNameCheck {

Verdict judge(const std::string& name, bool isExpense, const std::string& currentName)
{
    if (name.empty())
        return Verdict::Empty;
    if (StringUtils::isCotainSpecialChar(name))
        return Verdict::SpecialCharacters;
    if (name == currentName)
        return Verdict::Accepted;
    IncomeExpDBInterface store;
    bool exists = isExpense ? store.isExpenseCategoryExist(name) : store.isIncomeCategoryExist(name);
    return exists ? Verdict::Exists : Verdict::Accepted;
}

void showAlert(Verdict verdict)
{
    std::string message;
    if (verdict == Verdict::SpecialCharacters)
        message = base::L("Please do not enter Special character(s).");
    else if (verdict == Verdict::Exists)
        message = base::L("Category Already exists!.");
    else
        return;
    auto alert = ui::AlertController::alertControllerWithTitle("", message, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle(base::L("Ok"), ui::AlertActionStyle::Cancel));
    alert->show();
}

} // namespace CategoryNameCheck

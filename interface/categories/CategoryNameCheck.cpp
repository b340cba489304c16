#include "interface/categories/CategoryNameCheck.h"

#include "platform/base/Localization.h"

#include "interface/MessageAlert.h"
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
    MessageAlert::show("", message);
}

} // namespace CategoryNameCheck

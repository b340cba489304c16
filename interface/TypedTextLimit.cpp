#include "interface/TypedTextLimit.h"

#include "interface/MessageAlert.h"
#include "platform/base/Localization.h"
#include "platform/ui/TextEditor.h"
#include "store/PurseAppModel.h"

void TypedTextLimit::install()
{
    ui::TextEditor::setLimit({ PurseAppModel::kMaxTextBytes,
        [] { MessageAlert::show(base::L("Text Too Long"), TypedTextLimit::message()); } });
}

std::string TypedTextLimit::message()
{
    std::string text = base::L("A text can hold at most %1 bytes, so the rest was not taken.");
    if (auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(PurseAppModel::kMaxTextBytes));
    return text;
}

#include "interface/TypedTextLimit.h"

#include "platform/base/Localization.h"
#include "platform/ui/TextEditor.h"

#include "interface/MessageAlert.h"
#include "store/PurseAppModel.h"

void TypedTextLimit::install()
{
    ui::TextEditor::setLimit({ PurseAppModel::kMaxTextBytes,
        [] { MessageAlert::show(base::L("Text Too Long"), TypedTextLimit::message()); } });
}

std::string TypedTextLimit::message()
{
    return base::L("A text can hold at most %1 bytes, so the rest was not taken.",
        { std::to_string(PurseAppModel::kMaxTextBytes) });
}

#include "interface/TypedTextLimit.h"

#include "platform/base/Localization.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextEditor.h"

#include "interface/MessageAlert.h"
#include "store/PurseAppModel.h"

void TypedTextLimit::install()
{
    ui::TextEditor::setLimit({ PurseAppModel::kMaxTextBytes,
        [] { MessageAlert::show(base::L("Text Too Long"), TypedTextLimit::message()); } });
    ui::Pasteboard::general().setReadFailed(
        [] { MessageAlert::show(base::L("Paste Failed"), TypedTextLimit::pasteFailedMessage()); });
    ui::Pasteboard::general().setTextChanged(
        [] { MessageAlert::show(base::L("Text Changed"), TypedTextLimit::pasteChangedMessage()); });
    ui::Pasteboard::general().setCameTooLate(
        [] { MessageAlert::show(base::L("Nothing Pasted"), TypedTextLimit::pasteTooLateMessage()); });
}

std::string TypedTextLimit::message()
{
    return base::L("A text can hold at most %1 bytes, so the rest was not taken.",
        { std::to_string(PurseAppModel::kMaxTextBytes) });
}

std::string TypedTextLimit::pasteFailedMessage()
{
    return base::L("The text on the clipboard could not be read, so nothing was pasted.");
}

std::string TypedTextLimit::pasteChangedMessage()
{
    return base::L("Some characters on the clipboard were not valid text, so they were replaced or left out.");
}

std::string TypedTextLimit::pasteTooLateMessage()
{
    return base::L("The text on the clipboard came after the field it was for had closed, so nothing was pasted.");
}

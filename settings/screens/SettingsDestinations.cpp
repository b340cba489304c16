#include "settings/screens/SettingsDestinations.h"

#include <map>

#include "platform/base/Localization.h"

#include "interface/MessageAlert.h"

namespace {

std::map<SettingsDestinations::Screen, SettingsDestinations::Maker>& makers()
{
    static std::map<SettingsDestinations::Screen, SettingsDestinations::Maker> table;
    return table;
}

SettingsDestinations::TransferOpener& transferOpener()
{
    static SettingsDestinations::TransferOpener opener;
    return opener;
}

std::map<SettingsDestinations::Popup, SettingsDestinations::PopupOpener>& popupOpeners()
{
    static std::map<SettingsDestinations::Popup, SettingsDestinations::PopupOpener> table;
    return table;
}

} // namespace

void SettingsDestinations::setMaker(Screen screen, Maker maker)
{
    makers()[screen] = std::move(maker);
}

void SettingsDestinations::setPopupOpener(Popup popup, PopupOpener opener)
{
    popupOpeners()[popup] = std::move(opener);
}

void SettingsDestinations::setAccountTransferOpener(TransferOpener opener)
{
    transferOpener() = std::move(opener);
}

std::shared_ptr<ui::ViewController> SettingsDestinations::make(Screen screen)
{
    auto found = makers().find(screen);
    std::shared_ptr<ui::ViewController> made;
    if (found != makers().end() && found->second)
        made = found->second();
    if (!made)
        showUnavailable();
    return made;
}

bool SettingsDestinations::openAccountTransfer(ui::Window& window, const ui::Rect& from)
{
    if (!transferOpener()) {
        showUnavailable();
        return false;
    }
    transferOpener()(window, from);
    return true;
}

bool SettingsDestinations::openPopup(
    Popup popup, ui::Window& window, const ui::Rect& from, std::shared_ptr<ui::Image> icon, const std::string& title)
{
    auto found = popupOpeners().find(popup);
    if (found == popupOpeners().end() || !found->second) {
        showUnavailable();
        return false;
    }
    found->second(window, from, std::move(icon), title);
    return true;
}

void SettingsDestinations::showUnavailable()
{
    MessageAlert::show("", base::L("This screen is not available yet. Nothing was changed."));
}

void SettingsDestinations::reset()
{
    makers().clear();
    popupOpeners().clear();
    transferOpener() = {};
}

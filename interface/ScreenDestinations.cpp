#include "interface/ScreenDestinations.h"

#include <map>

#include "platform/base/Localization.h"
#include "platform/base/NoDestructor.h"

#include "interface/MessageAlert.h"

namespace {

std::map<ScreenDestinations::Screen, ScreenDestinations::Maker>& makers()
{
    static base::NoDestructor<std::map<ScreenDestinations::Screen, ScreenDestinations::Maker>> table;
    return *table;
}

ScreenDestinations::TransferOpener& transferOpener()
{
    static base::NoDestructor<ScreenDestinations::TransferOpener> opener;
    return *opener;
}

std::map<ScreenDestinations::Popup, ScreenDestinations::PopupOpener>& popupOpeners()
{
    static base::NoDestructor<std::map<ScreenDestinations::Popup, ScreenDestinations::PopupOpener>> table;
    return *table;
}

} // namespace

void ScreenDestinations::setMaker(Screen screen, Maker maker)
{
    makers()[screen] = std::move(maker);
}

void ScreenDestinations::setPopupOpener(Popup popup, PopupOpener opener)
{
    popupOpeners()[popup] = std::move(opener);
}

void ScreenDestinations::setAccountTransferOpener(TransferOpener opener)
{
    transferOpener() = std::move(opener);
}

std::shared_ptr<ui::ViewController> ScreenDestinations::make(Screen screen)
{
    auto found = makers().find(screen);
    std::shared_ptr<ui::ViewController> made;
    if (found != makers().end() && found->second)
        made = found->second();
    if (!made)
        showUnavailable();
    return made;
}

bool ScreenDestinations::openAccountTransfer(ui::Window& window, const ui::Rect& from)
{
    if (!transferOpener()) {
        showUnavailable();
        return false;
    }
    transferOpener()(window, from);
    return true;
}

bool ScreenDestinations::openPopup(Popup popup, ui::Window& window, const ui::Rect& from,
    std::shared_ptr<ui::Image> icon, const std::string& title, ui::View* host)
{
    auto found = popupOpeners().find(popup);
    if (found == popupOpeners().end() || !found->second) {
        showUnavailable();
        return false;
    }
    found->second(window, from, std::move(icon), title, host);
    return true;
}

void ScreenDestinations::showUnavailable()
{
    MessageAlert::show("", base::L("This screen is not available yet. Nothing was changed."));
}

void ScreenDestinations::reset()
{
    makers().clear();
    popupOpeners().clear();
    transferOpener() = {};
}

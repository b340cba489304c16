#include "interface/LoadingScreen.h"

#include <memory>
#include <string>

#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"

namespace {

// The backdrop is a dark bar stretched over the screen, all but opaque.
constexpr double kBackdropAlpha = 0.99;

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, const std::string& text, double size, int lines = 1)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::named("Avenir-Book", size));
    label->setNumberOfLines(lines);
    return label;
}

} // namespace

LoadingScreen::LoadingScreen(const ui::Rect& frame)
    : ui::View(frame)
{
    auto backdrop = std::make_shared<ui::Toolbar>(ui::Rect { { 0, 0 }, frame.size });
    backdrop->setBarTintColor(ui::Color::black());
    backdrop->setAlpha(kBackdropAlpha);
    addSubview(backdrop);

    auto message = whiteLabel(
        { { 15, 198 }, { 290, 60 } }, base::L("Migrating existing data into this App. This may take sometime."), 20, 2);
    message->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    addSubview(message);
    addSubview(whiteLabel({ { 82, 272 }, { 160, 30 } }, base::L("PLEASE WAIT …"), 20));
    addSubview(whiteLabel({ { 130, 348 }, { 55, 20 } }, base::L("Loading"), 15));

    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->setFrame({ { 148, 315 }, { 25, 25 } });
    spinner->startAnimating();
    addSubview(spinner);
}

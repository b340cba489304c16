#include "interface/ParentViewRefresher.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

void ParentViewRefresher::refresh(ui::ViewController* controller)
{
    if (!controller || ui::Screen::main().userInterfaceIdiom() != ui::UserInterfaceIdiom::Pad)
        return;
    controller->viewWillAppear(true);
    controller->viewDidAppear(true);
}

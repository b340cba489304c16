#include "accounts/screens/RenameAccountCreator.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

#include "interface/AppCentral.h"

namespace {

// The screen width less 30 points, worked in single precision as the layout was first drawn.
double fieldWidth()
{
    return double(AppCentral::instance().appScreenWidth() - 30.0f);
}

} // namespace

std::shared_ptr<ui::ImageView> RenameAccountCreator::createRenameBgViewForAccountRename() const
{
    auto view = std::make_shared<ui::ImageView>();
    view->setFrame({ { 15, 40 }, { fieldWidth(), 120 } });
    return view;
}

std::shared_ptr<ui::TextField> RenameAccountCreator::createRenameTextFieldForAccountRename() const
{
    return std::make_shared<ui::TextField>(ui::Rect { { 15, 35 }, { fieldWidth(), 120 } });
}

#include "accounts/screens/NewAccountFactory.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

#include "accounts/screens/InitialBalViewCreator.h"
#include "accounts/screens/NewAccountViewCreator.h"
#include "accounts/screens/RenameAccountCreator.h"

std::shared_ptr<ui::SegmentedControl> NewAccountFactory::createSegmentCtrlForInitialBalView() const
{
    return InitialBalViewCreator().createSegmentCtrlForInitialBalView();
}

std::shared_ptr<ui::Label> NewAccountFactory::createSegmentLblForInitialBalView() const
{
    return InitialBalViewCreator().createSegmentLblForInitialBalView();
}

std::shared_ptr<ui::ImageView> NewAccountFactory::createAmountBgViewForInitialBalView() const
{
    return InitialBalViewCreator().createAmountBgViewForInitialBalView();
}

std::shared_ptr<ui::Label> NewAccountFactory::createAmountLabelForInitialBalView() const
{
    return InitialBalViewCreator().createAmountLabelForInitialBalView();
}

std::shared_ptr<ui::ImageView> NewAccountFactory::createBgViewForNewAccountView() const
{
    return NewAccountViewCreator().createBgViewForNewAccountView();
}

std::shared_ptr<ui::TextField> NewAccountFactory::createAccountTextFieldForNewAccountView() const
{
    return NewAccountViewCreator().createAccountTextFieldForNewAccountView();
}

std::shared_ptr<ui::View> NewAccountFactory::createInitialBalanceLinkNewAccountView() const
{
    return NewAccountViewCreator().createInitialBalanceLinkNewAccountView();
}

std::shared_ptr<ui::ImageView> NewAccountFactory::createRenameBgViewForAccountRename() const
{
    return RenameAccountCreator().createRenameBgViewForAccountRename();
}

std::shared_ptr<ui::TextField> NewAccountFactory::createRenameTextFieldForAccountRename() const
{
    return RenameAccountCreator().createRenameTextFieldForAccountRename();
}

#pragma once

#include <memory>

namespace ui {
class ImageView;
class Label;
class SegmentedControl;
class TextField;
class View;
}

// The front of the new-account, opening-balance and rename view builders: each call hands the
// request to a fresh creator of its kind and returns its plain, unstyled view (only the sign
// control carries its items). Stateless; main thread.
class NewAccountFactory {
public:
    std::shared_ptr<ui::SegmentedControl> createSegmentCtrlForInitialBalView() const;
    std::shared_ptr<ui::Label> createSegmentLblForInitialBalView() const;
    std::shared_ptr<ui::ImageView> createAmountBgViewForInitialBalView() const;
    std::shared_ptr<ui::Label> createAmountLabelForInitialBalView() const;
    std::shared_ptr<ui::ImageView> createBgViewForNewAccountView() const;
    std::shared_ptr<ui::TextField> createAccountTextFieldForNewAccountView() const;
    std::shared_ptr<ui::View> createInitialBalanceLinkNewAccountView() const;
    std::shared_ptr<ui::ImageView> createRenameBgViewForAccountRename() const;
    std::shared_ptr<ui::TextField> createRenameTextFieldForAccountRename() const;
};

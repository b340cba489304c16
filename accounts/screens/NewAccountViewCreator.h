#pragma once

#include <memory>

namespace ui {
class ImageView;
class TextField;
class View;
}

// Makes the unstyled pieces of a new-account layout with the frames of the device class
// (DeviceInfo) and the app's screen width (AppCentral). Stateless; main thread.
class NewAccountViewCreator {
public:
    std::shared_ptr<ui::ImageView> createBgViewForNewAccountView() const;
    std::shared_ptr<ui::TextField> createAccountTextFieldForNewAccountView() const;
    std::shared_ptr<ui::View> createInitialBalanceLinkNewAccountView() const;
};

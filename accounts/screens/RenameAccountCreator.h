#pragma once

#include <memory>

namespace ui {
class ImageView;
class TextField;
}

// Makes the unstyled pieces of a rename layout, the same on every device, from the app's screen
// width (AppCentral). Stateless; main thread.
class RenameAccountCreator {
public:
    std::shared_ptr<ui::ImageView> createRenameBgViewForAccountRename() const;
    std::shared_ptr<ui::TextField> createRenameTextFieldForAccountRename() const;
};

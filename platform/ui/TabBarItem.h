#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"

namespace ui {

// What the tab bar shows for one view controller: a title, an image and the image shown while the
// tab is selected (the plain image when unset). Images drawn as templates (AlwaysTemplate or
// Automatic) take the bar's item colour for the state; AlwaysOriginal images keep their colours.
// Owned by its view controller. Main thread only.
class TabBarItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // The selected image, else the image.
    const std::shared_ptr<Image>& selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
    void setSelectedImage(std::shared_ptr<Image> image);
    // What the tab's button says: its title, else this (an item shown by its image alone).
    const std::string& accessibilityLabel() const { return title_.empty() ? accessibilityLabel_ : title_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Called by the bar that shows this item when anything changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed() const
    {
        if (changed_)
            changed_();
    }

    std::string title_;
    std::string accessibilityLabel_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> selectedImage_;
    int tag_ = 0;
    std::function<void()> changed_;
};

inline void TabBarItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

inline void TabBarItem::setImage(std::shared_ptr<Image> image)
{
    image_ = std::move(image);
    changed();
}

inline void TabBarItem::setSelectedImage(std::shared_ptr<Image> image)
{
    selectedImage_ = std::move(image);
    changed();
}

} // namespace ui

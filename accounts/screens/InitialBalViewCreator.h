#pragma once

#include <memory>

namespace ui {
class ImageView;
class Label;
class SegmentedControl;
}

// Makes the unstyled pieces of an opening-balance layout with the frames of the device class
// (DeviceInfo) and the app's screen width (AppCentral). Stateless; main thread.
class InitialBalViewCreator {
public:
    // The sign control, with the items "+" and "-".
    std::shared_ptr<ui::SegmentedControl> createSegmentCtrlForInitialBalView() const;
    std::shared_ptr<ui::Label> createSegmentLblForInitialBalView() const;
    std::shared_ptr<ui::ImageView> createAmountBgViewForInitialBalView() const;
    std::shared_ptr<ui::Label> createAmountLabelForInitialBalView() const;
};

#pragma once

#include <memory>

#include "history/screens/LayoutData.h"

// Works out the account pager's layout numbers for one kind of device. A calculator fills its
// record when it is made, from the app's screen width, the screen's height and the key window's
// bottom inset at that moment. Main thread.
class LayoutCalculator {
public:
    static constexpr float kTopMargin = 80;
    static constexpr float kButtonHeight = 200;

    virtual ~LayoutCalculator() = default;

    const LayoutData& getLayoutData() const { return layoutData_; }
    void setLayoutData_(LayoutData data) { layoutData_ = std::move(data); }

protected:
    // The page image for the width: 306 < W < 355 → "AccountImage-306", 355 < W < 394 → "-355",
    // 394 < W < 480 → "-394", W ≥ 480 → "-480"; none for any other width. Also sets the
    // margins and the buttons' x and height.
    void setAccountImage(float screenWidth);
    // The image height, 0 without an image.
    float imageHeight() const;

    LayoutData layoutData_;
};

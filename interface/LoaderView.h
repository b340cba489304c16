#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// The small turning dotted ring that screens show while they work: a 46-point ring centred in the
// view, tinted with the theme's accent. It turns from creation on and starts hidden; showLoader and
// hideLoader only queue the change on the main queue, so they may be called from any thread. Touches
// pass through the view. Everything else is main thread only; made with std::make_shared.
class LoaderView : public ui::View {
public:
    static constexpr double kRingSize = 46;
    static constexpr double kTurnSeconds = 2;
    // The square a screen gives a loader of its own.
    static constexpr double kViewSize = 50;

    // A kViewSize square in the middle of an area of `size`.
    static ui::Rect centredFrame(ui::Size size)
    {
        return { { (size.width - kViewSize) / 2, (size.height - kViewSize) / 2 }, { kViewSize, kViewSize } };
    }

    explicit LoaderView(const ui::Rect& frame);

    // Requires: the view is owned by a std::shared_ptr (the queued work holds it weakly).
    void showLoader();
    void hideLoader();

    // Removes every animation of the layer and adds an endless turn under "Spin".
    static void rotateLayerInfinite(ui::View& view);

    ui::ImageView& loaderImgView() const { return *loaderImgView_; }

private:
    void setupLoader();
    void setRingHidden(bool hidden);

    std::shared_ptr<ui::ImageView> loaderImgView_;
};

#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Region.h"

struct _cairo_surface;

namespace gfx {

class Bitmap;
class Context;

// The shadow a picture casts (a group of views drawn into a bitmap of their own): the picture's
// coverage, blurred as the shadow says at the picture's scale, kept so that the picture can be put
// down again and again without blurring anything, and blurred again only around the pixels of the
// picture that change.
//
// The mask is the picture's size grown by the blur's reach on every side. A mask brought up to date
// with update() is, pixel for pixel, the mask made afresh from the changed picture. One thread at a
// time; moves, does not copy.
class ShadowMask {
public:
    // The shadow of `picture` by `shadow` (its colour and opacity are taken when painting).
    ShadowMask(const Bitmap& picture, const Shadow& shadow);
    ~ShadowMask();
    ShadowMask(ShadowMask&& other) noexcept;
    ShadowMask& operator=(ShadowMask&& other) noexcept;
    ShadowMask(const ShadowMask&) = delete;
    ShadowMask& operator=(const ShadowMask&) = delete;

    // Blurs again around `changed` (rectangles in pixels of the picture) from the picture as it is
    // now. Requires: the picture has the size and scale it had when the mask was made.
    void update(const Bitmap& picture, const Region& changed);

    const Shadow& shadow() const { return shadow_; }

    // Paints the shadow under the picture drawn pixel for pixel at the pixel `pictureOrigin` of the
    // context's bitmap (Context::drawBitmapAtPixel), moved by the shadow's offset in whole pixels,
    // in the shadow's colour and opacity times `alpha` and the context's alpha, clipped as the
    // context clips.
    void paintAtPixel(Context& context, Point pictureOrigin, double alpha) const;
    // Paints it under the picture drawn into `pictureRect` (user space) through the context's
    // transform, as Context::drawImage draws it.
    void paintInto(Context& context, const Rect& pictureRect, double alpha) const;

private:
    // Blurs the coverage around `changed` (pixels of the picture) into the mask.
    void blur(const Bitmap& picture, const Region& changed);
    Point offsetInPixels() const;

    Shadow shadow_;
    double scale_ = 1;
    int radius_ = 0; // of the box blur, in pixels
    int margin_ = 0; // pixels of mask around the picture on each side: what the blur reaches
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    _cairo_surface* mask_ = nullptr; // A8, owned
};

} // namespace gfx

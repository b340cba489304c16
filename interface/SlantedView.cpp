#include "interface/SlantedView.h"

#include "platform/gfx/Path.h"

SlantedView::SlantedView(const ui::Rect& frame)
    : ui::View(frame)
{
    setup();
}

void SlantedView::setup()
{
    updatePath();
}

void SlantedView::setSlantHt(double height)
{
    slantHt_ = height;
    updatePath();
}

void SlantedView::layoutSubviews()
{
    ui::View::layoutSubviews();
    updatePath();
}

void SlantedView::updatePath()
{
    const auto box = bounds();
    const double left = box.origin.x;
    const double top = box.origin.y;
    const double right = left + box.size.width;
    const double bottom = top + box.size.height;
    gfx::Path cut;
    cut.moveTo({ left, top + slantHt_ });
    cut.lineTo({ right, top });
    cut.lineTo({ right, bottom });
    cut.lineTo({ left, bottom });
    cut.close();
    layer().setMask(std::move(cut));
}

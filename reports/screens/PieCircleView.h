#pragma once

#include "platform/ui/View.h"

// A circle of two gradient wedges: the "free" share (in percent, from 3 o'clock clockwise) and
// the "used" rest, each filled with its own two-colour gradient; the used end colour is drawn a
// quarter less red. Main thread; made with std::make_shared.
class PieCircleView : public ui::View {
public:
    explicit PieCircleView(const ui::Rect& frame = {});

    void setFreeGradStartColorR(double red, double green, double blue, double alpha);
    void setFreeGradEndColorR(double red, double green, double blue, double alpha);
    void setUsedGradStartColorR(double red, double green, double blue, double alpha);
    void setUsedGradEndColorR(double red, double green, double blue, double alpha);

    void draw(gfx::Context& context, const ui::Rect& dirty) override;

    void setFreeDegree_(double value) { freeDegree_ = value; }

private:
    double alpha_ = 1;
    double freeDegree_ = 0; // the free share in percent
    double usedDegree_ = 0;

    ui::Color freeStart_;
    ui::Color freeEnd_;
    ui::Color usedStart_;
    ui::Color usedEnd_;
};

#pragma once

#include <optional>
#include <string>

#include "platform/gfx/Path.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

// One slice of a VlxPieChart: its value and share, the arc it ends at (the model angles) and the
// arc it shows now (the presentation angles, which move towards the model ones while the chart
// animates), its outline, colour, label and selection. Angles are radians, 0 pointing right and
// growing clockwise on screen. Owned by the chart; main thread.
class SliceLayer {
public:
    struct Label {
        std::string text; // empty: nothing shown
        ui::Size size; // the measured size of `text`
        ui::Point position; // the label's centre in the slice view
        bool hidden = false;
    };

    double value = 0;
    double percentage = 0; // value / the sum of all values; 0 when the sum is not positive
    double startAngle = 0; // the model angles: where the arc ends up
    double endAngle = 0;
    double presentationStartAngle = 0; // the angles shown now
    double presentationEndAngle = 0;
    bool isSelected = false;
    std::optional<std::string> text; // label text from the data source

    ui::Color fillColor;
    gfx::Path path; // the wedge, rebuilt from the presentation angles
    double zPosition = 0;
    double lineWidth = 0; // the white outline of the slice under a finger
    ui::Point position; // offset of a pulled-out slice
    Label label;

    // "value:%f, percentage:%0.0f, start:%f, end:%f", the angles in degrees.
    std::string description() const;
};

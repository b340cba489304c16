#include "reports/screens/SliceLayer.h"

#include <cmath>
#include <cstdio>
#include <numbers>

std::string SliceLayer::description() const
{
    char text[160];
    std::snprintf(text, sizeof text, "value:%f, percentage:%0.0f, start:%f, end:%f", value, percentage,
        startAngle / std::numbers::pi * 180, endAngle / std::numbers::pi * 180);
    return text;
}

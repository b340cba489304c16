#pragma once

// An RGB colour of the older pie drawing, components 0 to 1. A plain value.
struct PCColor {
    float red = 0;
    float green = 0;
    float blue = 0;
};

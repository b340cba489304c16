#pragma once

#include <vector>

#include "platform/gfx/FontDescription.h"

namespace gfx {

// Loads fonts ahead of their first use, on a thread of its own, while a program does the rest of
// its start: the font configuration, and for each font given its face at its size, which text
// layout otherwise looks up (at several milliseconds each) when it first sets text in it. The
// thread that draws then takes over what was loaded:
//
//   gfx::FontWarmUp::start(fontsOfTheFirstScreen);   // first thing at the start
//   ... open the window ...
//   gfx::FontWarmUp::adopt();                        // on the drawing thread, before any text
//
// Fonts not given load on first use, as always. The drawing thread only.
class FontWarmUp {
public:
    // Starts loading `fonts`; a second call before adopt() does nothing.
    static void start(std::vector<FontDescription> fonts);

    // Waits for the loading to end and makes its fonts the calling thread's. Nothing when start()
    // was not called, or when this thread has set text already (it keeps its own fonts then).
    static void adopt();

    // While on, notes each distinct font the calling thread sets text in, at the size it is set
    // at (tests compare what a screen uses with what a start loads ahead).
    static void noteFontsLaidOut(bool on);
    static std::vector<FontDescription> fontsLaidOut();
};

} // namespace gfx

#pragma once

// Makes the keypads known to interface files by their class names ("VXCalcButtonView",
// "VXDeciBoardView"), so that a popup's file can place them. Once per process; main thread.
void registerKeypadInterfaceClasses();

#pragma once

// Puts the current theme (AppThemeConfig) into the toolkit's appearance defaults, so navigation bars,
// switches, segmented controls, bar buttons, table cells and tables made afterwards carry the theme's
// colours and fonts. Views that exist already keep theirs; their screens recolour them on
// kThemeChangedNotificationName. Run at launch and after every theme change. Main thread.
class CustomThemes {
public:
    static void setCustomThemes();
};

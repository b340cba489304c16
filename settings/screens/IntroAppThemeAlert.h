#pragma once

#include <memory>

#include "settings/screens/IntroAppThemesViewDelegate.h"
#include "settings/screens/IntroGuideAppThemesViewDelegate.h"

// Introduces the colour themes with two popups over the key window, one after the other: the
// intro and, in light mode, the guide. Nothing in the app starts it. Main thread; made with
// std::make_shared.
class IntroAppThemeAlert : public IntroAppThemesViewDelegate,
                           public IntroGuideAppThemesViewDelegate,
                           public std::enable_shared_from_this<IntroAppThemeAlert> {
public:
    static constexpr double kDelaySeconds = 5;

    // More than 3 whole days after 20 September 2022, 08:00.
    bool canShowIntro() const;
    // When allowed, shows the intro 5 seconds later.
    void showIntroAlert();
    void showIntroView();
    void didIntroOkTapped() override;
    void didIntroGuideOkButtonTapped() override { }
};

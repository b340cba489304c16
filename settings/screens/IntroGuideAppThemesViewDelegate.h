#pragma once

// Hears the button of the theme guide popup.
class IntroGuideAppThemesViewDelegate {
public:
    virtual ~IntroGuideAppThemesViewDelegate() = default;
    virtual void didIntroGuideOkButtonTapped() = 0;
};

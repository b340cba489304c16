#pragma once

// Hears that the first theme intro popup was closed with its button.
class IntroAppThemesViewDelegate {
public:
    virtual ~IntroAppThemesViewDelegate() = default;
    virtual void didIntroOkTapped() = 0;
};

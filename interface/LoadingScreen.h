#pragma once

#include "platform/ui/View.h"

// A full-screen notice that existing data is being migrated: a dark backdrop with "PLEASE WAIT …"
// and a turning spinner. Nothing in the app shows it yet. Main thread; made with std::make_shared.
class LoadingScreen : public ui::View {
public:
    explicit LoadingScreen(const ui::Rect& frame);
};

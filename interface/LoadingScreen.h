#pragma once

#include "platform/ui/View.h"

// Nothing in the app opens this screen; it is built and tested for a host that wants it.
// A full-screen notice that existing data is being migrated: a dark backdrop with "PLEASE WAIT …"
// and a turning spinner. Main thread; made with std::make_shared.
class LoadingScreen : public ui::View {
public:
    explicit LoadingScreen(const ui::Rect& frame);
};

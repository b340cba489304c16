#pragma once

#include <memory>

#include "platform/ui/View.h"

// An empty, hidden view that keeps a relay alive for as long as the view it sits in. A relay is
// the small object that turns a popup's or a pushed screen's delegate calls into its opener's
// answer; the popup holds its delegate weakly, so something must own the relay, and the popup's
// own view tree does. Takes no touches. Main thread; made with std::make_shared.
class RelayHolder : public ui::View {
public:
    explicit RelayHolder(std::shared_ptr<void> relay);

    // Keeps `relay` alive for as long as `view` lives, through a RelayHolder added to it.
    static void keepWith(ui::View& view, std::shared_ptr<void> relay);

private:
    std::shared_ptr<void> relay_;
};

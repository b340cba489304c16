#pragma once

#include <functional>

namespace ui {

// The one rule for input that comes while views move, the pointer's and the keyboard's alike.
//
// A press of the pointer, a key or typed text that comes while view animations that take no
// touches run (a popup opening or closing, a screen sliding in or out, an alert coming; see
// AnimationOptions::AllowUserInteraction) is held until those animations have ended, their
// completions have run and the windows are laid out; then it is delivered to where the views
// came to rest. Input that comes while earlier input is held waits behind it, so everything
// arrives in the order it was given, and nothing is dropped because the app was still moving. An
// animation that starts later (one started by the held input itself, or a pulse that starts anew
// from its completion) does not hold what came before it.
//
// ui::PointerInput and ui::KeyInput hand their input here first; the run loop delivers what is
// due (RunLoop::runOnce). Main thread only.
class HeldInput {
public:
    enum class Kind {
        Press, // a press of the pointer: waits for the animations running when it came
        PointerMove, // the moves and the release of a press: go with the press they belong to
        PointerRelease,
        Key, // a key or typed text: waits as a press does
        // What the window does once the views it showed have come to rest (the focus entering a
        // screen or popup shown): waits as a key does, and goes before the input given after it.
        // No alert drops it, and it counts as no input.
        Settle,
    };

    // Holds `deliver` when input of `kind` must wait now, and answers true; answers false when
    // nothing holds it, and the caller delivers it at once.
    static bool holdIfNeeded(Kind kind, std::function<void()> deliver);

    // For the run loop, once the windows are laid out: delivers the held input whose animations
    // have ended, in order. Returns whether it delivered any.
    static bool deliverHeld();
    static bool hasHeldInput();
    // Whether deliverHeld would deliver something now: the run loop does not sleep while it does,
    // however the animations ended (a view removed while it moved ends them outside a frame) and
    // whatever ended the work (see Busy).
    static bool isDue();

    // An alert (a message or a question that waits for an answer) has been shown: it takes only
    // what is pressed from now on. Input still held was given before it came, while the work or
    // the animations it waited for ran, and was meant for what the user saw then, not for an
    // answer they have not read: the held keys and whole clicks are dropped. The moves and the
    // release of a press delivered before stay, so that no finger is left down.
    static void alertShown();

    // The host lost the pointer (the window lost the focus): a held press whose release has not
    // come is dropped with its moves, as a touch in progress is cancelled; whole clicks and keys
    // held stay.
    static void pointerLost();

    // Drops held input (tests start from a clean slate).
    static void reset();

    // Work that input started and that ends later, off the window's thread (a form saved on a
    // worker, whose screen closes on the answer): while one is alive, input waits as it does for
    // moving views, and once the last one goes it also waits for the animations its end started.
    // Keys typed ahead then reach the screen that follows, not the one still saving. When the last
    // one goes, on whatever thread, the window's loop is woken to deliver what waited.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
};

} // namespace ui

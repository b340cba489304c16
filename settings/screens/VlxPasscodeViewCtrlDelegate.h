#pragma once

// Told by the passcode screen when an unlock entry matched, and when a new passcode was stored.
class VlxPasscodeViewCtrlDelegate {
public:
    virtual ~VlxPasscodeViewCtrlDelegate() = default;
    virtual void passcodeDidMatchedSuccessfully() { }
    virtual void passcodeDidSet() { }
    // False when the flow must go on to its end (the app lock's set-passcode flow has no Back).
    virtual bool passcodeFlowCanBeCancelled() { return true; }
};

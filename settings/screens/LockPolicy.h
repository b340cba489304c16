#pragma once

#include "settings/PasscodeStore.h"

// What the app lock puts up, decided in one place from the two settings behind it: biometric
// unlock (AppSettingManager::isTouchIDOn) and the passcode lock (PasscodeStore::lockState, where
// a state that cannot be read counts as on). With biometric unlock on, the finger is asked for
// whenever the app starts or comes back, and the cover alone hides the app while it is away;
// otherwise the passcode screen is put up at the start and on leaving, and is still there on the
// return. Passcode carries the answer out. Class operations only, no state; main thread.
class LockPolicy {
public:
    enum class Moment {
        Launch, // the app has started
        Leaving, // the app went to the background
        Returning, // the app is coming back to the foreground
    };

    enum class Show {
        Unchanged, // whatever the lock shows stays as it is
        Nothing, // no lock: the cover comes down
        BiometricCover, // the cover alone; the finger is asked for on the return
        Biometric, // the cover and the biometric prompt
        PasscodeScreen, // the cover and the passcode screen
        PasscodeNotSet, // biometric unlock without a passcode: "App Passcode not set.", then setting one
    };

    // What to show at `moment` under the current settings.
    static Show whatToShow(Moment moment);
    static Show whatToShow(Moment moment, bool biometricOn, PasscodeStore::LockState lockState);

    // The passcode side alone, used where biometric unlock is not asked (or could not run): the
    // passcode screen while the lock is on, else "not set" when biometric unlock is on, else nothing.
    static Show passcodeCheck(bool biometricOn, PasscodeStore::LockState lockState);
};

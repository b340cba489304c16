#include "settings/screens/LockPolicy.h"

#include "interface/AppSettingManager.h"

LockPolicy::Show LockPolicy::whatToShow(Moment moment)
{
    return whatToShow(moment, AppSettingManager::isTouchIDOn(), PasscodeStore::lockState());
}

LockPolicy::Show LockPolicy::whatToShow(Moment moment, bool biometricOn, PasscodeStore::LockState lockState)
{
    if (biometricOn)
        return moment == Moment::Leaving ? Show::BiometricCover : Show::Biometric;
    // The passcode screen put up on leaving waits for the user on the return.
    if (moment == Moment::Returning)
        return Show::Unchanged;
    return passcodeCheck(biometricOn, lockState);
}

LockPolicy::Show LockPolicy::passcodeCheck(bool biometricOn, PasscodeStore::LockState lockState)
{
    // A lock whose state cannot be read stays on and asks.
    if (lockState != PasscodeStore::LockState::Off)
        return Show::PasscodeScreen;
    return biometricOn ? Show::PasscodeNotSet : Show::Nothing;
}

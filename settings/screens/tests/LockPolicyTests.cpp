#include <string>

#include <gtest/gtest.h>

#include "settings/screens/LockPolicy.h"

namespace {

using Moment = LockPolicy::Moment;
using Show = LockPolicy::Show;
using LockState = PasscodeStore::LockState;

std::string describeShow(Show show)
{
    switch (show) {
    case Show::Unchanged:
        return "unchanged";
    case Show::Nothing:
        return "nothing";
    case Show::BiometricCover:
        return "cover";
    case Show::Biometric:
        return "biometric";
    case Show::PasscodeScreen:
        return "passcode";
    case Show::PasscodeNotSet:
        return "not set";
    }
    return "?";
}

// Each moment under every setting, as one line per setting: biometric unlock asks for the finger
// at the start and on the return and covers the app while it is away; without it the passcode
// screen goes up at the start and on leaving (a state that cannot be read counts as on) and is
// left as it is on the return.
TEST(LockPolicy, WhatEachMomentShowsUnderEachSetting)
{
    struct Setting {
        const char* name;
        bool biometricOn;
        LockState lockState;
    };
    const Setting settings[] = {
        { "no lock", false, LockState::Off },
        { "passcode", false, LockState::On },
        { "unreadable", false, LockState::Unknown },
        { "biometric, no passcode", true, LockState::Off },
        { "biometric, passcode", true, LockState::On },
        { "biometric, unreadable", true, LockState::Unknown },
    };
    std::string table;
    for (const auto& setting : settings) {
        table += std::string(setting.name) + ":";
        for (auto moment : { Moment::Launch, Moment::Leaving, Moment::Returning })
            table += " " + describeShow(LockPolicy::whatToShow(moment, setting.biometricOn, setting.lockState));
        table += "\n";
    }
    EXPECT_EQ(table,
        "no lock: nothing nothing unchanged\n"
        "passcode: passcode passcode unchanged\n"
        "unreadable: passcode passcode unchanged\n"
        "biometric, no passcode: biometric cover biometric\n"
        "biometric, passcode: biometric cover biometric\n"
        "biometric, unreadable: biometric cover biometric\n");
}

// The passcode side on its own (a check of the settings, or the fallback when biometrics cannot
// run): the passcode screen while the lock is on or unreadable; biometric unlock without a
// passcode asks for one to be set.
TEST(LockPolicy, ThePasscodeCheckAlone)
{
    std::string table;
    for (bool biometricOn : { false, true }) {
        for (auto lockState : { LockState::Off, LockState::On, LockState::Unknown })
            table += describeShow(LockPolicy::passcodeCheck(biometricOn, lockState)) + ";";
        table += "\n";
    }
    EXPECT_EQ(table,
        "nothing;passcode;passcode;\n"
        "not set;passcode;passcode;\n");
}

} // namespace

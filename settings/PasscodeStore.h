#pragma once

#include <string>
#include <string_view>

// The app passcode, kept in the standard defaults as a salted slow hash (Argon2id, in the
// library's self-describing text form) under "kAppPasscodeHash", never as the digits themselves;
// whether the lock is on is the boolean "kAppPasscodeEnabled". A check compares in constant time.
// The digits given to setPasscode and matches are not kept. Main thread.
class PasscodeStore {
public:
    static constexpr std::string_view kHashKey = "kAppPasscodeHash";
    static constexpr std::string_view kEnabledKey = "kAppPasscodeEnabled";
    // Where older versions kept the digits in clear; removed whenever a passcode is stored.
    static constexpr std::string_view kPlainKey = "kAppPasscode";

    // Whether a passcode is stored.
    static bool hasPasscode();
    // Stores the hash of `digits` in place of any earlier passcode and writes the defaults.
    // False (nothing changed) when hashing or writing failed.
    [[nodiscard]] static bool setPasscode(std::string_view digits);
    // True when `digits` is the stored passcode; false without one.
    static bool matches(std::string_view digits);

    static bool isEnabled();
    // Stores the flag as a boolean and writes the defaults.
    static void setEnabled(bool enabled);

    // Makes hashing cheap (tests, which hash many times); verification reads the cost from each
    // stored hash, so hashes made either way are checked alike.
    static void useFastHashingForTesting(bool fast);
};

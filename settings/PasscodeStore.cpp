#include "settings/PasscodeStore.h"

#include <sodium.h>

#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

namespace {

bool fastHashing = false;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void write(base::Defaults& defaults, const char* what)
{
    if (!defaults.synchronize())
        base::log(std::string("The settings file could not be written after ") + what);
}

} // namespace

bool PasscodeStore::hasPasscode()
{
    auto hash = base::Defaults::standard().stringForKey(kHashKey);
    return hash && !hash->empty();
}

bool PasscodeStore::setPasscode(std::string_view digits)
{
    if (!sodiumReady())
        return false;
    char hash[crypto_pwhash_STRBYTES];
    unsigned long long operations = fastHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t memory = fastHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(hash, digits.data(), digits.size(), operations, memory, crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        base::log("The passcode could not be stored: hashing ran out of memory");
        return false;
    }
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(std::string(hash)), kHashKey);
    defaults.removeObjectForKey(kPlainKey);
    sodium_memzero(hash, sizeof hash);
    write(defaults, "storing the passcode");
    return true;
}

bool PasscodeStore::matches(std::string_view digits)
{
    if (!sodiumReady())
        return false;
    auto hash = base::Defaults::standard().stringForKey(kHashKey);
    if (!hash || hash->empty())
        return false;
    return crypto_pwhash_str_verify(hash->c_str(), digits.data(), digits.size()) == 0;
}

bool PasscodeStore::isEnabled()
{
    return base::Defaults::standard().boolForKey(kEnabledKey);
}

void PasscodeStore::setEnabled(bool enabled)
{
    auto& defaults = base::Defaults::standard();
    defaults.setBool(enabled, kEnabledKey);
    write(defaults, "changing the passcode lock");
}

void PasscodeStore::useFastHashingForTesting(bool fast)
{
    fastHashing = fast;
}

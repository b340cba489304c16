#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace services {

enum class LAPolicy { DeviceOwnerAuthenticationWithBiometrics = 1 };

// The error kinds of local authentication, with their customary numbers.
enum class LAError {
    AuthenticationFailed = -1,
    UserCancel = -2,
    UserFallback = -3,
    SystemCancel = -4,
    PasscodeNotSet = -5,
    BiometryNotAvailable = -6,
    BiometryNotEnrolled = -7,
    BiometryLockout = -8,
    AppCancel = -9,
};

// Local (biometric) authentication. On this platform there is no biometric device: the real
// context answers that the policy cannot be evaluated (BiometryNotAvailable). Tests install a
// FakeLAContext through setFactory(). Main thread.
class LAContext {
public:
    using Reply = std::function<void(bool success, std::optional<LAError> error)>;
    using Factory = std::function<std::shared_ptr<LAContext>()>;

    virtual ~LAContext() = default;

    // A new context from the installed factory (the real one unless a test installed another).
    static std::shared_ptr<LAContext> make();
    static void setFactory(Factory factory); // an empty factory restores the real one

    // True when `policy` can be evaluated now; otherwise `error` (when given) says why.
    virtual bool canEvaluatePolicy(LAPolicy policy, std::optional<LAError>* error);
    // Asks the user; `reply` is called on the main queue.
    virtual void evaluatePolicy(LAPolicy policy, const std::string& localizedReason, Reply reply);
};

// A context that answers as told: evaluable or not (with the reason), and the answer of an
// evaluation. Its reply comes on the main queue, like the real one's.
class FakeLAContext : public LAContext {
public:
    enum class Answer { Success, Failure, Cancel, Fallback, Lockout };

    explicit FakeLAContext(Answer answer = Answer::Success, std::optional<LAError> unavailable = std::nullopt);

    bool canEvaluatePolicy(LAPolicy policy, std::optional<LAError>* error) override;
    void evaluatePolicy(LAPolicy policy, const std::string& localizedReason, Reply reply) override;

    int evaluations() const { return evaluations_; }

private:
    const Answer answer_;
    const std::optional<LAError> unavailable_;
    int evaluations_ = 0;
};

// Haptic feedback: this platform has no vibration motor, so these do nothing.
class Haptics {
public:
    static void impactMedium() { }
    static void vibrate() { }
};

} // namespace services

#include "platform/services/LocalAuthentication.h"

#include <mutex>

#include "platform/services/detail/MainQueue.h"

namespace services {

namespace {

    std::mutex gMutex;
    LAContext::Factory gFactory; // guarded by gMutex; empty means the real context

} // namespace

std::shared_ptr<LAContext> LAContext::make()
{
    Factory factory;
    {
        std::lock_guard lock(gMutex);
        factory = gFactory;
    }
    if (factory)
        return factory();
    return std::make_shared<LAContext>();
}

void LAContext::setFactory(Factory factory)
{
    std::lock_guard lock(gMutex);
    gFactory = std::move(factory);
}

bool LAContext::canEvaluatePolicy(LAPolicy, std::optional<LAError>* error)
{
    if (error)
        *error = LAError::BiometryNotAvailable;
    return false;
}

void LAContext::evaluatePolicy(LAPolicy, const std::string&, Reply reply)
{
    if (reply)
        detail::runOnMainQueue([reply = std::move(reply)] { reply(false, LAError::BiometryNotAvailable); });
}

FakeLAContext::FakeLAContext(Answer answer, std::optional<LAError> unavailable)
    : answer_(answer)
    , unavailable_(unavailable)
{
}

bool FakeLAContext::canEvaluatePolicy(LAPolicy, std::optional<LAError>* error)
{
    if (error)
        *error = unavailable_;
    return !unavailable_;
}

void FakeLAContext::evaluatePolicy(LAPolicy, const std::string&, Reply reply)
{
    ++evaluations_;
    std::optional<LAError> error;
    switch (answer_) {
    case Answer::Success:
        break;
    case Answer::Failure:
        error = LAError::AuthenticationFailed;
        break;
    case Answer::Cancel:
        error = LAError::UserCancel;
        break;
    case Answer::Fallback:
        error = LAError::UserFallback;
        break;
    case Answer::Lockout:
        error = LAError::BiometryLockout;
        break;
    }
    if (unavailable_)
        error = unavailable_;
    if (reply)
        detail::runOnMainQueue([reply = std::move(reply), error] { reply(!error, error); });
}

} // namespace services

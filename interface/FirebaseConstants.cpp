#include "interface/FirebaseConstants.h"

#include "platform/base/NoDestructor.h"

FirebaseConstants& FirebaseConstants::instance()
{
    static base::NoDestructor<FirebaseConstants> shared;
    return *shared;
}

std::string FirebaseConstants::showRatingsReview() const
{
    std::lock_guard lock(mutex_);
    return showRatingsReview_ && !showRatingsReview_->empty() ? *showRatingsReview_ : "true";
}

void FirebaseConstants::setShowRatingsReview(std::optional<std::string> value)
{
    std::lock_guard lock(mutex_);
    showRatingsReview_ = std::move(value);
}

#include "interface/FirebaseConstants.h"

FirebaseConstants& FirebaseConstants::instance()
{
    static auto* shared = new FirebaseConstants;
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

#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/base/NoDestructor.h"

// A remote flag for the rating prompt, "showRatingsReview": a text that reads "true" while it is
// unset or empty. Nothing in the app sets or reads it yet. Any thread.
class FirebaseConstants {
public:
    static FirebaseConstants& instance();

    std::string showRatingsReview() const;
    void setShowRatingsReview(std::optional<std::string> value);

private:
    friend class base::NoDestructor<FirebaseConstants>; // made once, by instance()
    FirebaseConstants() = default;

    mutable std::mutex mutex_;
    std::optional<std::string> showRatingsReview_;
};

#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

namespace services {

struct HttpRequest;

// Adds credentials to requests of a signed-in account. Any thread.
class Authorizer {
public:
    virtual ~Authorizer() = default;

    // Adds the "Authorization" header to `request`, refreshing the credentials first when they
    // have expired. Fails (and leaves `request` as it was) when no valid credentials can be had.
    [[nodiscard]] virtual base::Status authorize(HttpRequest& request) = 0;
};

// OAuth 2.0 bearer tokens: an access token with its expiry and the refresh token that renews it
// at the token address of ServiceSettings. Tokens never leave this object except in the header
// and the refresh request, and never appear in a message. Any thread; refreshes are serialised.
class OAuthAuthorizer : public Authorizer {
public:
    OAuthAuthorizer(std::string accessToken, base::Date expiry, std::string refreshToken);

    [[nodiscard]] base::Status authorize(HttpRequest& request) override;

    // Gets a new access token with the refresh token now, whatever the expiry.
    [[nodiscard]] base::Status refresh();

    // Makes the next authorize() refresh first, as after a 401 answer.
    void invalidateAccessToken();

    std::string refreshToken() const;

    // Called with the new refresh token whenever the service rotates it, under the authorizer's
    // lock, so that whoever keeps the sign-in can keep the token that still works. Set it before
    // the authorizer is shared with other threads.
    using RefreshTokenKeeper = std::function<void(const std::string& refreshToken)>;
    void setRefreshTokenKeeper(RefreshTokenKeeper keeper) { keeper_ = std::move(keeper); }

private:
    RefreshTokenKeeper keeper_;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::string accessToken_;
    base::Date expiry_;
    std::string refreshToken_;

    base::Status refreshLocked();
};

} // namespace services

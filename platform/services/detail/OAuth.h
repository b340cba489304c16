#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Status.h"

namespace services::detail {

// The answer of the token address to one grant.
struct TokenAnswer {
    base::Status status; // fails on no answer, a non-2xx answer or an answer without access token
    int statusCode = 0; // the HTTP status, 0 when no answer came
    std::string accessToken;
    double lifetime = 3600; // seconds
    std::string refreshToken; // empty when the answer carried none
};

// Posts `fields` plus the client id and secret of ServiceSettings to the token address.
TokenAnswer requestToken(std::vector<std::pair<std::string, std::string>> fields);

} // namespace services::detail

#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Status.h"

namespace services {

// Which redirects a request follows. Redirects go to https addresses only, whatever the scheme of
// the request itself (a plain http request is for the loopback address); a request that carries
// a secret in its body (a token exchange) follows none, so that the secret goes only where it was sent.
enum class HttpRedirects { ToHttpsOnly, None };

// One HTTP request. Header names are sent as given; the body is sent as it is with its content type.
struct HttpRequest {
    std::string method = "GET"; // GET, POST, PATCH, DELETE
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType; // sent as "Content-Type" when not empty
    double timeout = 60; // seconds for the whole exchange
    HttpRedirects redirects = HttpRedirects::ToHttpsOnly; // a redirect not followed is the answer

    void addHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    void setJsonBody(std::string json);
    // "a=1&b=x%20y": each name and value URL-encoded.
    void setFormBody(const std::vector<std::pair<std::string, std::string>>& fields);
};

struct HttpResponse {
    int statusCode = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }
    std::string header(std::string_view name) const; // "" when absent; `name` in any case
};

// The outcome of a request: `status` fails when no answer came (no connection, timeout, TLS
// failure) and, for perform(), also when the answer's status is not 2xx. The response holds
// whatever did arrive. Error messages name the host and path, never the query or the body.
struct HttpResult {
    base::Status status;
    HttpResponse response;
};

// One part of a multipart body.
struct MultipartPart {
    std::string contentType;
    std::string body;
};

// Builds a multipart body ("multipart/related" by default) with a random boundary.
struct MultipartBody {
    std::string contentType; // with its boundary parameter
    std::string body;

    static MultipartBody make(const std::vector<MultipartPart>& parts, std::string_view subtype = "related");
};

// A text with every byte outside A-Z a-z 0-9 - _ . ~ written as %XX.
std::string urlEncode(std::string_view text);

// HTTP over libcurl, TLS peers always verified, only http and https, redirects followed to https
// only (see HttpRedirects). Blocking: call from a background thread (or through performAsync()). Any thread; each
// request has its own connection state.
class HttpClient {
public:
    // Transport or HTTP error: `status` fails unless the answer's status is 2xx.
    [[nodiscard]] static HttpResult perform(const HttpRequest& request);

    // Runs perform() on the global queue and calls `completion` on the main queue.
    static void performAsync(HttpRequest request, std::function<void(HttpResult)> completion);
};

} // namespace services

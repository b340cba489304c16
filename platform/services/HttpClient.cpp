#include "platform/services/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <sodium.h>

#include "platform/services/detail/MainQueue.h"

namespace services {

namespace {

    void initialiseOnce()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            if (sodium_init() < 0)
                return;
        });
    }

    std::string lowerCase(std::string_view text)
    {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower;
    }

    // "https://host/path" of a URL: what error messages may show (never the query, which can hold secrets).
    std::string describeUrl(const std::string& url)
    {
        auto end = url.find_first_of("?#");
        return url.substr(0, end);
    }

    size_t appendBody(char* data, size_t size, size_t count, void* target)
    {
        static_cast<std::string*>(target)->append(data, size * count);
        return size * count;
    }

    size_t appendHeader(char* data, size_t size, size_t count, void* target)
    {
        auto* response = static_cast<HttpResponse*>(target);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            response->headers.clear(); // a new response after a redirect or "100 Continue"
            return size * count;
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return size * count;
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        response->headers[lowerCase(line.substr(0, colon))] = std::string(value);
        return size * count;
    }

    struct CurlDeleter {
        void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    // What a transfer that got no answer was: the server or the network cannot be reached now
    // (a later try may work), or something else.
    base::Status::Kind kindOfTransferFailure(CURLcode code)
    {
        switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return base::Status::Kind::Unavailable;
        default:
            return base::Status::Kind::Other;
        }
    }

    // What an answer that is no success says: the thing asked for is not there, access to it is
    // refused, or the service cannot serve now.
    base::Status::Kind kindOfAnswer(int statusCode)
    {
        if (statusCode == 404 || statusCode == 410)
            return base::Status::Kind::NotFound;
        if (statusCode == 401 || statusCode == 403)
            return base::Status::Kind::Refused;
        if (statusCode == 408 || statusCode == 429 || statusCode >= 500)
            return base::Status::Kind::Unavailable;
        return base::Status::Kind::Other;
    }

    HttpResult transfer(const HttpRequest& request)
    {
        initialiseOnce();
        HttpResult result;
        std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
        if (!curl) {
            result.status = base::Status::other("Could not start an HTTP request");
            return result;
        }
        std::unique_ptr<curl_slist, ListDeleter> headers;
        auto addHeader
            = [&](const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); };
        for (const auto& [name, value] : request.headers)
            addHeader(name + ": " + value);
        if (!request.contentType.empty())
            addHeader("Content-Type: " + request.contentType);
        addHeader("Expect:"); // no "100 Continue" round trip for uploads

        CURL* handle = curl.get();
        curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect to plain http would send the request, and its bearer token, in the clear.
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.redirects == HttpRedirects::ToHttpsOnly ? 1L : 0L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout * 1000));
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(request.timeout, 30.0) * 1000));
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (request.method == "HEAD")
            curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
        if (request.method != "GET" && request.method != "HEAD" && request.method != "DELETE") {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &result.response.body);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &result.response);

        auto code = curl_easy_perform(handle);
        long statusCode = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &statusCode);
        result.response.statusCode = static_cast<int>(statusCode);
        if (code == CURLE_OPERATION_TIMEDOUT)
            result.status = base::Status::error(
                "The request to " + describeUrl(request.url) + " timed out", kindOfTransferFailure(code));
        else if (code != CURLE_OK)
            result.status = base::Status::error(
                "The request to " + describeUrl(request.url) + " failed: " + curl_easy_strerror(code),
                kindOfTransferFailure(code));
        return result;
    }

} // namespace

void HttpRequest::setJsonBody(std::string json)
{
    body = std::move(json);
    contentType = "application/json; charset=UTF-8";
}

void HttpRequest::setFormBody(const std::vector<std::pair<std::string, std::string>>& fields)
{
    body.clear();
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += urlEncode(name) + "=" + urlEncode(value);
    }
    contentType = "application/x-www-form-urlencoded";
}

std::string HttpResponse::header(std::string_view name) const
{
    auto found = headers.find(lowerCase(name));
    return found == headers.end() ? std::string() : found->second;
}

MultipartBody MultipartBody::make(const std::vector<MultipartPart>& parts, std::string_view subtype)
{
    initialiseOnce();
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    char hex[sizeof random * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    std::string boundary = std::string("tallibo-") + hex;

    MultipartBody multipart;
    multipart.contentType = "multipart/" + std::string(subtype) + "; boundary=" + boundary;
    for (const auto& part : parts) {
        multipart.body += "--" + boundary + "\r\n";
        multipart.body += "Content-Type: " + part.contentType + "\r\n\r\n";
        multipart.body += part.body + "\r\n";
    }
    multipart.body += "--" + boundary + "--\r\n";
    return multipart;
}

std::string urlEncode(std::string_view text)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

HttpResult HttpClient::perform(const HttpRequest& request)
{
    auto result = transfer(request);
    if (result.status && !result.response.isSuccess())
        result.status = base::Status::error("The request to " + describeUrl(request.url) + " was answered with HTTP "
                + std::to_string(result.response.statusCode),
            kindOfAnswer(result.response.statusCode));
    return result;
}

void HttpClient::performAsync(HttpRequest request, std::function<void(HttpResult)> completion)
{
    detail::runInBackground([request = std::move(request), completion = std::move(completion)]() mutable {
        auto result = perform(request);
        if (completion)
            detail::runOnMainQueue([completion = std::move(completion), result = std::move(result)]() mutable {
                completion(std::move(result));
            });
    });
}

} // namespace services

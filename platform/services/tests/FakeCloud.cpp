#include "FakeCloud.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "platform/services/ServiceSettings.h"

namespace fake {

namespace {

    using services::ServiceSettings;

    std::string challengeOf(const std::string& verifier)
    {
        unsigned char digest[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
        char text[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
        sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
        return text;
    }

    // Reads the quoted text after `marker` in a drive query, undoing the backslash escapes.
    std::string quotedAfter(const std::string& query, const std::string& marker)
    {
        auto start = query.find(marker);
        if (start == std::string::npos)
            return {};
        std::string text;
        for (size_t i = start + marker.size(); i < query.size() && query[i] != '\''; ++i) {
            if (query[i] == '\\' && i + 1 < query.size())
                ++i;
            text += query[i];
        }
        return text;
    }

    // The part of a multipart body: [metadata, content].
    std::vector<std::string> multipartParts(const std::string& contentType, const std::string& body)
    {
        auto boundary = "--" + contentType.substr(contentType.find("boundary=") + 9);
        std::vector<std::string> parts;
        size_t at = body.find(boundary);
        while (at != std::string::npos) {
            size_t start = at + boundary.size();
            if (body.compare(start, 2, "--") == 0)
                break;
            size_t headerEnd = body.find("\r\n\r\n", start);
            size_t next = body.find("\r\n" + boundary, headerEnd);
            if (headerEnd == std::string::npos || next == std::string::npos)
                break;
            parts.push_back(body.substr(headerEnd + 4, next - headerEnd - 4));
            at = next + 2;
        }
        return parts;
    }

    nlohmann::json describe(const File& file)
    {
        nlohmann::json json { { "id", file.id }, { "name", file.name }, { "mimeType", file.mimeType },
            { "parents", { file.parent } } };
        if (!file.createdTime.empty())
            json["createdTime"] = file.createdTime;
        return json;
    }

} // namespace

Cloud::Cloud()
{
    installAccountRoutes();
    installDriveRoutes();
    installRedirectRoutes();
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that is running, so wait for it before anything can stop it.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Cloud::~Cloud()
{
    {
        std::lock_guard lock(mutex_);
        isClosing_ = true;
    }
    closing_.notify_all();
    server_.stop();
    thread_.join();
}

void Cloud::configureSettings() const
{
    using S = ServiceSettings::Setting;
    ServiceSettings::set(S::SignInClientId, kClientId);
    ServiceSettings::set(S::SignInClientSecret, kClientSecret);
    ServiceSettings::set(S::SignInAuthorizationUrl, address() + "/auth");
    ServiceSettings::set(S::SignInTokenUrl, address() + "/token");
    ServiceSettings::set(S::SignInRevokeUrl, address() + "/revoke");
    ServiceSettings::set(S::SignInUserInfoUrl, address() + "/userinfo");
    ServiceSettings::set(S::DriveUrl, address() + "/drive/v3");
    ServiceSettings::set(S::DriveUploadUrl, address() + "/upload/drive/v3");
}

std::vector<std::string> Cloud::issuedSecrets() const
{
    std::lock_guard lock(mutex_);
    auto secrets = issued_;
    secrets.push_back(kClientSecret);
    secrets.push_back(kCode);
    return secrets;
}

std::vector<std::string> Cloud::revokedTokens() const
{
    std::lock_guard lock(mutex_);
    return revoked_;
}

std::string Cloud::lastQuery() const
{
    std::lock_guard lock(mutex_);
    return lastQuery_;
}

std::map<std::string, std::string> Cloud::lastAuthorizationParameters() const
{
    std::lock_guard lock(mutex_);
    return authorization_;
}

std::vector<File> Cloud::files() const
{
    std::lock_guard lock(mutex_);
    return files_;
}

void Cloud::addFile(File file)
{
    std::lock_guard lock(mutex_);
    if (file.id.empty())
        file.id = "file-" + std::to_string(nextId_++);
    if (file.createdTime.empty())
        file.createdTime = nextCreatedTime();
    files_.push_back(std::move(file));
}

void Cloud::clearFiles()
{
    std::lock_guard lock(mutex_);
    files_.clear();
}

void Cloud::setClock(long long seconds)
{
    std::lock_guard lock(mutex_);
    clock_ = seconds;
}

std::string Cloud::nextCreatedTime()
{
    std::time_t seconds = std::time_t(clock_++);
    std::tm fields {};
    ::gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &fields);
    return text;
}

void Cloud::expireAccessTokens()
{
    std::lock_guard lock(mutex_);
    accessTokens_.clear();
}

std::string Cloud::issueAccessToken()
{
    auto token = "access-token-" + std::to_string(issued_.size() + 1) + "-never-logged";
    accessTokens_.push_back(token);
    issued_.push_back(token);
    return token;
}

bool Cloud::isAuthorized(const httplib::Request& request) const
{
    auto header = request.get_header_value("Authorization");
    std::lock_guard lock(mutex_);
    return header.starts_with("Bearer ")
        && std::find(accessTokens_.begin(), accessTokens_.end(), header.substr(7)) != accessTokens_.end();
}

void Cloud::installAccountRoutes()
{
    // The authorization page: approves at once and sends the browser back with a code.
    server_.Get("/auth", [this](const httplib::Request& request, httplib::Response& response) {
        std::map<std::string, std::string> parameters;
        for (const auto& [name, value] : request.params)
            parameters[name] = value;
        {
            std::lock_guard lock(mutex_);
            authorization_ = parameters;
            authorizations_.push_back(parameters);
        }
        auto state = forgesState_ ? std::string("forged-state") : parameters["state"];
        auto query = deniesAccess_ ? "error=access_denied" : std::string("code=") + kCode;
        response.set_redirect(parameters["redirect_uri"] + "?" + query + "&state=" + state);
    });

    server_.Post("/token", [this](const httplib::Request& request, httplib::Response& response) {
        ++tokenRequests_;
        std::lock_guard lock(mutex_);
        auto refuse = [&](const char* error) {
            response.status = 400;
            response.set_content(nlohmann::json { { "error", error } }.dump(), "application/json");
        };
        if (request.get_param_value("client_id") != kClientId
            || request.get_param_value("client_secret") != kClientSecret)
            return refuse("invalid_client");
        nlohmann::json answer { { "token_type", "Bearer" }, { "expires_in", 3600 } };
        auto grant = request.get_param_value("grant_type");
        if (grant == "authorization_code") {
            // A code belongs to the authorization it answered: two sign-ins under way at once each
            // exchange their own.
            const auto redirect = request.get_param_value("redirect_uri");
            const auto challenge = challengeOf(request.get_param_value("code_verifier"));
            bool verified = request.get_param_value("code") == kCode
                && std::any_of(authorizations_.begin(), authorizations_.end(), [&](const auto& authorization) {
                       auto uri = authorization.find("redirect_uri");
                       auto asked = authorization.find("code_challenge");
                       return uri != authorization.end() && uri->second == redirect && asked != authorization.end()
                           && asked->second == challenge;
                   });
            if (!verified)
                return refuse("invalid_grant");
            auto refresh = "refresh-token-" + std::to_string(refreshTokens_.size() + 1) + "-never-logged";
            refreshTokens_.push_back(refresh);
            issued_.push_back(refresh);
            answer["refresh_token"] = refresh;
        } else if (grant == "refresh_token") {
            auto refresh = request.get_param_value("refresh_token");
            if (std::find(refreshTokens_.begin(), refreshTokens_.end(), refresh) == refreshTokens_.end())
                return refuse("invalid_grant");
            if (rotatesRefreshTokens_) {
                std::erase(refreshTokens_, refresh);
                auto rotated = "refresh-token-" + std::to_string(issued_.size() + 1) + "-rotated-never-logged";
                refreshTokens_.push_back(rotated);
                issued_.push_back(rotated);
                answer["refresh_token"] = rotated;
            }
        } else {
            return refuse("unsupported_grant_type");
        }
        answer["access_token"] = issueAccessToken();
        response.set_content(answer.dump(), "application/json");
    });

    server_.Get("/userinfo", [this](const httplib::Request& request, httplib::Response& response) {
        if (!isAuthorized(request)) {
            response.status = 401;
            return;
        }
        response.set_content(R"({"email":"ana@example.com","name":"Ana Lima"})", "application/json");
    });

    server_.Post("/revoke", [this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        auto token = request.get_param_value("token");
        revoked_.push_back(token);
        std::erase(refreshTokens_, token);
        accessTokens_.clear();
    });
}

void Cloud::installRedirectRoutes()
{
    auto moved = [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.get_param_value("to"), 302);
    };
    server_.Get("/moved", moved);
    server_.Post("/moved", moved);
    auto landing = [this](const httplib::Request&, httplib::Response& response) {
        ++landings_;
        response.set_content(R"({"access_token":"landed-token-never-logged"})", "application/json");
    };
    server_.Get("/landing", landing);
    server_.Post("/landing", landing);
}

void Cloud::installDriveRoutes()
{
    server_.Get("/drive/v3/files", [this](const httplib::Request& request, httplib::Response& response) {
        if (!isAuthorized(request)) {
            response.status = 401;
            return;
        }
        ++listRequests_;
        if (failsListings_) {
            response.status = 500;
            return;
        }
        auto query = request.get_param_value("q");
        auto name = quotedAfter(query, "name = '");
        auto parent = quotedAfter(query, "and '");
        if (parent.empty() && query.starts_with("'"))
            parent = quotedAfter(query, "'");
        std::lock_guard lock(mutex_);
        lastQuery_ = query;
        std::vector<File> matching;
        for (const auto& file : files_) {
            if ((name.empty() || file.name == name) && (parent.empty() || file.parent == parent))
                matching.push_back(file);
        }
        size_t start = request.has_param("pageToken") ? std::stoul(request.get_param_value("pageToken")) : 0;
        nlohmann::json answer { { "files", nlohmann::json::array() } };
        for (size_t i = start; i < matching.size() && i < start + kPageSize; ++i)
            answer["files"].push_back(describe(matching[i]));
        if (start + kPageSize < matching.size())
            answer["nextPageToken"] = std::to_string(start + kPageSize);
        response.set_content(answer.dump(), "application/json");
    });

    server_.Post("/drive/v3/files", [this](const httplib::Request& request, httplib::Response& response) {
        if (!isAuthorized(request)) {
            response.status = 401;
            return;
        }
        if (failsCreation_) {
            response.status = 500;
            return;
        }
        auto metadata = nlohmann::json::parse(request.body);
        File folder { "", metadata["name"], metadata["mimeType"],
            metadata.contains("parents") ? metadata["parents"][0] : "root", "", "" };
        std::lock_guard lock(mutex_);
        folder.id = "file-" + std::to_string(nextId_++);
        folder.createdTime = nextCreatedTime();
        files_.push_back(folder);
        response.set_content(describe(folder).dump(), "application/json");
    });

    server_.Post("/upload/drive/v3/files", [this](const httplib::Request& request, httplib::Response& response) {
        if (!isAuthorized(request) || request.get_param_value("uploadType") != "multipart") {
            response.status = 401;
            return;
        }
        if (failsCreation_) {
            response.status = 500;
            return;
        }
        auto parts = multipartParts(request.get_header_value("Content-Type"), request.body);
        if (parts.size() != 2) {
            response.status = 400;
            return;
        }
        auto metadata = nlohmann::json::parse(parts[0]);
        File file { "", metadata["name"], metadata["mimeType"],
            metadata.contains("parents") ? metadata["parents"][0] : "root", parts[1], "" };
        std::lock_guard lock(mutex_);
        file.id = "file-" + std::to_string(nextId_++);
        file.createdTime = nextCreatedTime();
        ++uploads_;
        files_.push_back(file);
        response.set_content(describe(file).dump(), "application/json");
    });

    server_.Get(R"(/drive/v3/files/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        if (!isAuthorized(request)) {
            response.status = 401;
            return;
        }
        std::lock_guard lock(mutex_);
        for (const auto& file : files_) {
            if (file.id == request.matches[1] && request.get_param_value("alt") == "media") {
                response.set_content(file.content, file.mimeType);
                return;
            }
        }
        response.status = 404;
    });

    server_.Delete(R"(/drive/v3/files/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        if (!isAuthorized(request)) {
            response.status = 401;
            return;
        }
        std::lock_guard lock(mutex_);
        auto erased = std::erase_if(files_, [&](const File& file) { return file.id == request.matches[1]; });
        response.status = erased ? 204 : 404;
    });

    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        // Answers once the fake goes away, so any timeout a client sets runs out first; a client
        // that never times out still gets its answer (and fails its test) after half a minute.
        std::unique_lock lock(mutex_);
        closing_.wait_for(lock, std::chrono::seconds(30), [this] { return isClosing_; });
        response.set_content("late", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        response.set_content("down for maintenance", "text/plain");
    });
}

} // namespace fake

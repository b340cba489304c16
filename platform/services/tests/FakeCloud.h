#pragma once

// A fake authorization server and cloud drive on 127.0.0.1 for the sign-in and drive tests.
// It checks what a real service would check (client id and secret, PKCE verifier, redirect,
// bearer tokens) and keeps its files in memory.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/services/HttpClient.h"
#include "platform/services/UrlOpener.h"

namespace fake {

struct File {
    std::string id;
    std::string name;
    std::string mimeType;
    std::string parent;
    std::string content;
    std::string createdTime; // RFC 3339; a new file gets the next second of the fake's own clock
};

class Cloud {
public:
    static constexpr const char* kClientId = "client-id-for-tests";
    static constexpr const char* kClientSecret = "client-secret-never-logged";
    static constexpr const char* kCode = "authorization-code-never-logged";
    static constexpr int kPageSize = 2;

    Cloud();
    ~Cloud();

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Points every ServiceSettings address at this server, with the test client id and secret.
    void configureSettings() const;

    // What the server handed out or was told, for the tests to check.
    std::vector<std::string> issuedSecrets() const;
    std::vector<std::string> revokedTokens() const;
    std::string lastQuery() const;
    std::map<std::string, std::string> lastAuthorizationParameters() const;
    std::vector<File> files() const;
    int tokenRequests() const { return tokenRequests_; }

    void addFile(File file);
    void clearFiles();
    void setForgesState(bool forges) { forgesState_ = forges; }
    void setDeniesAccess(bool denies) { deniesAccess_ = denies; }
    void expireAccessTokens(); // every access token handed out so far stops working
    // Listings answer 500 while set.
    void setFailsListings(bool fails) { failsListings_ = fails; }
    // Uploads and folder creation answer 500 while set.
    void setFailsCreation(bool fails) { failsCreation_ = fails; }
    // The creation time the next new file gets, as seconds since 1970; each new file one second later.
    void setClock(long long seconds);
    int listRequests() const { return listRequests_; }
    // A refresh grant hands out a new refresh token and forgets the old one while set.
    void setRotatesRefreshTokens(bool rotates) { rotatesRefreshTokens_ = rotates; }
    // "/slow" answers only when the fake goes away (or after 30 s), long after any client's timeout.
    // "/moved?to=<url>" answers any request with 302 to <url>; "/landing" counts what reaches it.
    int landings() const { return landings_; }
    int uploads() const { return uploads_; }

private:
    bool isAuthorized(const httplib::Request& request) const;
    void installAccountRoutes();
    void installDriveRoutes();
    void installRedirectRoutes();
    std::string issueAccessToken(); // mutex_ held

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> forgesState_ = false;
    std::atomic<bool> deniesAccess_ = false;
    std::atomic<int> tokenRequests_ = 0;
    std::atomic<bool> failsListings_ = false;
    std::atomic<bool> failsCreation_ = false;
    std::atomic<int> listRequests_ = 0;
    std::atomic<int> uploads_ = 0;
    std::atomic<bool> rotatesRefreshTokens_ = false;
    std::atomic<int> landings_ = 0;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::map<std::string, std::string> authorization_; // parameters of the last authorization request
    std::vector<std::map<std::string, std::string>> authorizations_; // of every authorization request
    std::vector<std::string> accessTokens_;
    std::vector<std::string> refreshTokens_;
    std::vector<std::string> revoked_;
    std::vector<std::string> issued_;
    std::vector<File> files_;
    std::string lastQuery_;
    int nextId_ = 1;
    long long clock_ = 1767225600; // 2026-01-01 00:00:00 UTC
    bool isClosing_ = false; // the destructor began: "/slow" may answer
    std::condition_variable closing_;
    std::string nextCreatedTime(); // mutex_ held
};

// Stands in for the system browser while it lives (through UrlOpener's launcher): follows the
// authorization page's redirect back to the loopback listener, as a browser does once the user
// approves; at once, or, with Answers::OnApproval, only when approve() is called. Joins its
// visits when it goes.
class Browser {
public:
    enum class Answers { AtOnce, OnApproval };

    explicit Browser(Answers answers = Answers::AtOnce)
        : answers_(answers)
    {
        services::UrlOpener::setLauncher([this](const std::vector<std::string>& arguments) {
            // Two sign-ins under way at once open their pages from their own threads.
            std::lock_guard lock(mutex_);
            opened.push_back(arguments);
            if (answers_ == Answers::AtOnce)
                visit(arguments.back());
            else
                waiting_.push_back(arguments.back());
            return base::Status::ok();
        });
    }
    ~Browser()
    {
        std::lock_guard lock(mutex_);
        for (auto& visit : visits_)
            visit.join();
        services::UrlOpener::setLauncher({});
    }

    // How many pages were opened so far; any thread.
    std::size_t pagesOpened()
    {
        std::lock_guard lock(mutex_);
        return opened.size();
    }

    // Answers every page opened and not answered yet (Answers::OnApproval).
    void approve()
    {
        std::lock_guard lock(mutex_);
        for (const auto& url : waiting_)
            visit(url);
        waiting_.clear();
    }

    // The pages opened so far; read it once the sign-ins that open them have answered.
    std::vector<std::vector<std::string>> opened;

private:
    void visit(std::string url) // mutex_ held
    {
        visits_.emplace_back([url = std::move(url)] {
            // A browser follows the page's redirect to the loopback address, plain http.
            services::HttpRequest request;
            request.url = url;
            request.redirects = services::HttpRedirects::None;
            auto answer = services::HttpClient::perform(request);
            if (auto location = answer.response.header("Location"); !location.empty()) {
                request.url = location;
                (void)services::HttpClient::perform(request);
            }
        });
    }

    const Answers answers_;
    std::mutex mutex_; // guards opened, waiting_ and visits_ while pages are opened
    std::vector<std::string> waiting_; // pages not answered yet
    std::vector<std::thread> visits_;
};

} // namespace fake

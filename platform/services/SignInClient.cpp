#include "platform/services/SignInClient.h"

#include <filesystem>
#include <functional>
#include <mutex>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/detail/Files.h"
#include "platform/services/detail/Json.h"
#include "platform/services/detail/LoopbackReceiver.h"
#include "platform/services/detail/MainQueue.h"
#include "platform/services/detail/OAuth.h"

namespace services {

namespace {

    using Setting = ServiceSettings::Setting;

    // The test hook of every sign-in thread and the count of sign-ins since it was set, under one
    // lock; they live as long as the process.
    struct SignInThreadHook {
        std::mutex mutex;
        std::function<void(int number)> hook;
        int started = 0;
    };

    SignInThreadHook& signInThreadHook()
    {
        static base::NoDestructor<SignInThreadHook> hook;
        return *hook;
    }

    // What the sign-in thread about to start runs first: the hook with this sign-in's number.
    std::function<void()> nextSignInThreadHook()
    {
        auto& shared = signInThreadHook();
        std::lock_guard lock(shared.mutex);
        if (!shared.hook)
            return {};
        return [hook = shared.hook, number = ++shared.started] { hook(number); };
    }

    // Every failure is logged here, in plain words; messages never carry a token or code.
    SignInOutcome failure(SignInErrorCode code, std::string message)
    {
        base::Log::line("Sign-in (" + std::to_string(static_cast<int>(code)) + "): " + message);
        return { nullptr, SignInError { code, std::move(message) } };
    }

    // `size` random bytes in unpadded base64url: the alphabet PKCE and state values allow.
    std::string randomToken(size_t size)
    {
        if (sodium_init() < 0)
            return {};
        std::vector<unsigned char> bytes(size);
        randombytes_buf(bytes.data(), bytes.size());
        std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
        sodium_bin2base64(
            text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
        text.resize(text.find('\0'));
        return text;
    }

    // The S256 challenge of a PKCE verifier: base64url(SHA-256(verifier)) without padding.
    std::string challengeFor(const std::string& verifier)
    {
        unsigned char digest[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
        std::string text(sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
        sodium_bin2base64(text.data(), text.size(), digest, sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
        text.resize(text.find('\0'));
        return text;
    }

    // Compares in constant time, so the state cannot be guessed byte by byte.
    bool sameSecret(const std::string& a, const std::string& b)
    {
        return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
    }

    struct StoredSignIn {
        std::string refreshToken;
        std::string email;
        std::string name;
    };

    std::optional<StoredSignIn> readStored()
    {
        auto text = detail::readFile(SignInClient::tokenFile(), detail::kMaxRecordFile);
        if (!text)
            return std::nullopt;
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object() || !json.contains("refresh_token") || !json["refresh_token"].is_string())
            return std::nullopt;
        StoredSignIn stored;
        stored.refreshToken = json["refresh_token"].get<std::string>();
        stored.email = detail::stringField(json, "email");
        stored.name = detail::stringField(json, "name");
        if (stored.refreshToken.empty())
            return std::nullopt;
        return stored;
    }

    base::Status writeStored(const StoredSignIn& stored)
    {
        nlohmann::json json { { "refresh_token", stored.refreshToken }, { "email", stored.email },
            { "name", stored.name } };
        return base::AtomicFile::write(SignInClient::tokenFile(), json.dump());
    }

    // Makes `user`'s authorizer keep a refresh token the service rotates in the stored sign-in,
    // with the user's e-mail and name as they are then.
    void keepRotatedTokens(const std::shared_ptr<SignInUser>& user)
    {
        std::weak_ptr<SignInUser> weak = user;
        user->authorizer->setRefreshTokenKeeper([weak](const std::string& refreshToken) {
            auto owner = weak.lock();
            if (!owner)
                return;
            if (auto status = writeStored({ refreshToken, owner->email, owner->name }); !status)
                base::Log::line("Sign-in: the renewed sign-in could not be kept: " + status.message());
        });
    }

    void deleteStored()
    {
        std::error_code error;
        std::filesystem::remove(SignInClient::tokenFile(), error);
    }

    // Fills the e-mail and name of `user` from the user-info address.
    base::Status fetchProfile(SignInUser& user)
    {
        HttpRequest request;
        request.url = ServiceSettings::value(Setting::SignInUserInfoUrl);
        request.timeout = 30;
        if (auto status = user.authorizer->authorize(request); !status)
            return status;
        auto result = HttpClient::perform(request);
        if (!result.status)
            return result.status;
        auto json = nlohmann::json::parse(result.response.body, nullptr, false);
        if (!json.is_object() || !json.contains("email") || !json["email"].is_string())
            return base::Status::other("The sign-in service sent no e-mail address for the account");
        user.email = json["email"].get<std::string>();
        user.name = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : std::string();
        return base::Status::ok();
    }

    std::string authorizationUrl(const std::string& redirect, const std::string& state, const std::string& challenge,
        const std::string& loginHint, const std::string& scope)
    {
        std::vector<std::pair<std::string, std::string>> fields {
            { "response_type", "code" },
            { "client_id", ServiceSettings::value(Setting::SignInClientId) },
            { "redirect_uri", redirect },
            { "scope", "openid email profile" + (scope.empty() ? std::string() : " " + scope) },
            { "state", state },
            { "code_challenge", challenge },
            { "code_challenge_method", "S256" },
            { "access_type", "offline" },
        };
        if (!loginHint.empty())
            fields.emplace_back("login_hint", loginHint);
        HttpRequest form;
        form.setFormBody(fields);
        auto base = ServiceSettings::value(Setting::SignInAuthorizationUrl);
        return base + (base.find('?') == std::string::npos ? "?" : "&") + form.body;
    }

} // namespace

SignInClient& SignInClient::shared()
{
    static base::NoDestructor<SignInClient> client;
    return *client;
}

std::filesystem::path SignInClient::tokenFile()
{
    return base::Paths::preferences() / "SignIn.json";
}

bool SignInClient::hasPreviousSignIn() const
{
    return readStored().has_value();
}

std::shared_ptr<SignInUser> SignInClient::currentUser() const
{
    std::lock_guard lock(mutex_);
    return user_;
}

SignInOutcome SignInClient::restorePreviousSignInAndWait()
{
    auto stored = readStored();
    if (!stored)
        return failure(SignInErrorCode::NoPreviousSignIn, "There is no earlier sign-in");
    auto answer
        = detail::requestToken({ { "grant_type", "refresh_token" }, { "refresh_token", stored->refreshToken } });
    if (!answer.status) {
        // 400 and 401 mean the service no longer knows the grant (revoked, expired): forget it.
        if (answer.statusCode == 400 || answer.statusCode == 401) {
            deleteStored();
            return failure(SignInErrorCode::NoPreviousSignIn, "The earlier sign-in is no longer valid");
        }
        return failure(SignInErrorCode::Failed, answer.status.message());
    }
    auto refreshToken = answer.refreshToken.empty() ? stored->refreshToken : answer.refreshToken;
    auto user = std::make_shared<SignInUser>();
    user->authorizer = std::make_shared<OAuthAuthorizer>(
        answer.accessToken, base::Clock::now().dateByAddingTimeInterval(answer.lifetime), refreshToken);
    keepRotatedTokens(user);
    if (!fetchProfile(*user)) {
        // The profile rarely changes; the stored one serves when the address cannot be reached.
        user->email = stored->email;
        user->name = stored->name;
    }
    if (refreshToken != stored->refreshToken || user->email != stored->email || user->name != stored->name)
        (void)writeStored({ refreshToken, user->email, user->name });
    std::lock_guard lock(mutex_);
    user_ = user;
    return { user, std::nullopt };
}

void SignInClient::restorePreviousSignIn(Completion completion)
{
    detail::runInBackground([this, completion = std::move(completion)]() mutable {
        auto outcome = restorePreviousSignInAndWait();
        detail::runOnMainQueue([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
            if (completion)
                completion(std::move(outcome));
        });
    });
}

SignInClient::CancelFlag SignInClient::takeOverPending()
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(mutex_);
    if (pending_)
        *pending_ = true;
    pending_ = cancelled;
    return cancelled;
}

SignInOutcome SignInClient::signInAndWait(const std::string& loginHint, const std::string& scope)
{
    return signInAndWait(loginHint, scope, takeOverPending());
}

SignInOutcome SignInClient::signInAndWait(
    const std::string& loginHint, const std::string& scope, const CancelFlag& cancelled)
{
    struct Settled {
        SignInClient& client;
        const std::shared_ptr<std::atomic<bool>>& flag;
        ~Settled()
        {
            std::lock_guard lock(client.mutex_);
            if (client.pending_ == flag)
                client.pending_.reset();
        }
    } settled { *this, cancelled };

    if (ServiceSettings::value(Setting::SignInClientId).empty())
        return failure(SignInErrorCode::Failed, "No sign-in client id is configured");

    // 1. Listen for the browser's answer on the loopback address.
    detail::LoopbackReceiver receiver;
    if (auto status = receiver.start(); !status)
        return failure(SignInErrorCode::Failed, status.message());
    auto redirect = "http://127.0.0.1:" + std::to_string(receiver.port()) + "/";

    // 2. Open the authorization page with a fresh state and PKCE challenge.
    auto state = randomToken(24);
    auto verifier = randomToken(48);
    if (state.empty() || verifier.empty())
        return failure(SignInErrorCode::Failed, "Could not make random values for the sign-in");
    if (auto status = UrlOpener::open(authorizationUrl(redirect, state, challengeFor(verifier), loginHint, scope));
        !status)
        return failure(SignInErrorCode::Failed, status.message());

    // 3. Check the answer: it must repeat our state, or someone else started it.
    auto answer = receiver.waitForAnswer(browserTimeout_, *cancelled);
    if (!answer)
        return failure(SignInErrorCode::Cancelled, "The sign-in was not completed in the browser");
    auto parameter = [&](const char* name) {
        auto found = answer->find(name);
        return found == answer->end() ? std::string() : found->second;
    };
    if (!sameSecret(parameter("state"), state))
        return failure(SignInErrorCode::Failed, "The sign-in answer did not belong to this sign-in and was refused");
    if (auto error = parameter("error"); !error.empty()) {
        if (error == "access_denied")
            return failure(SignInErrorCode::Cancelled, "The sign-in was refused in the browser");
        return failure(SignInErrorCode::Failed, "The sign-in service reported an error");
    }
    auto code = parameter("code");
    if (code.empty())
        return failure(SignInErrorCode::Failed, "The sign-in answer carried no authorization code");

    // 4. Exchange the code, with the verifier that proves we asked for it.
    auto tokens = detail::requestToken({ { "grant_type", "authorization_code" }, { "code", code },
        { "redirect_uri", redirect }, { "code_verifier", verifier } });
    if (!tokens.status)
        return failure(SignInErrorCode::Failed, "Could not complete the sign-in: " + tokens.status.message());
    return finishSignIn(tokens.accessToken, tokens.lifetime, tokens.refreshToken);
}

SignInOutcome SignInClient::finishSignIn(
    const std::string& accessToken, double lifetime, const std::string& refreshToken)
{
    auto user = std::make_shared<SignInUser>();
    user->authorizer = std::make_shared<OAuthAuthorizer>(
        accessToken, base::Clock::now().dateByAddingTimeInterval(lifetime), refreshToken);
    keepRotatedTokens(user);
    if (auto status = fetchProfile(*user); !status)
        return failure(SignInErrorCode::Failed, "Could not read the account's profile: " + status.message());
    if (!refreshToken.empty()) {
        if (auto status = writeStored({ refreshToken, user->email, user->name }); !status)
            return failure(SignInErrorCode::Failed, "Could not keep the sign-in: " + status.message());
    }
    std::lock_guard lock(mutex_);
    user_ = user;
    return { user, std::nullopt };
}

void SignInClient::signIn(std::string loginHint, Completion completion)
{
    // The pending one from now on, in the order sign-ins are asked for, not the order their
    // threads happen to start in.
    auto cancelled = takeOverPending();
    detail::runOnOwnThread([this, loginHint = std::move(loginHint), cancelled, hook = nextSignInThreadHook(),
                               completion = std::move(completion)]() mutable {
        if (hook)
            hook();
        auto outcome = signInAndWait(loginHint, kDriveFileScope, cancelled);
        detail::runOnMainQueue([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
            if (completion)
                completion(std::move(outcome));
        });
    });
}

void SignInClient::setSignInThreadHookForTesting(std::function<void(int number)> hook)
{
    auto& shared = signInThreadHook();
    std::lock_guard lock(shared.mutex);
    shared.hook = std::move(hook);
    shared.started = 0;
}

void SignInClient::cancelSignIn()
{
    std::lock_guard lock(mutex_);
    if (pending_)
        *pending_ = true;
}

base::Status SignInClient::signOutAndWait()
{
    std::shared_ptr<SignInUser> user;
    {
        std::lock_guard lock(mutex_);
        user = std::move(user_);
        user_.reset();
    }
    std::string token;
    if (user && user->authorizer)
        token = user->authorizer->refreshToken();
    if (auto stored = readStored(); token.empty() && stored)
        token = stored->refreshToken;
    deleteStored();
    if (token.empty())
        return base::Status::ok();

    // Revoking the refresh token ends its access tokens too.
    HttpRequest request;
    request.method = "POST";
    request.url = ServiceSettings::value(Setting::SignInRevokeUrl);
    request.setFormBody({ { "token", token } });
    request.timeout = 30;
    request.redirects = HttpRedirects::None; // the refresh token goes nowhere else
    auto result = HttpClient::perform(request);
    if (!result.status) {
        base::Log::line("Sign-out: the service could not be told: " + result.status.message());
        return result.status.withPrefix("Signed out here, but the service could not be told: ");
    }
    return base::Status::ok();
}

void SignInClient::signOut(std::function<void(base::Status)> completion)
{
    detail::runInBackground([this, completion = std::move(completion)]() mutable {
        auto status = signOutAndWait();
        detail::runOnMainQueue([completion = std::move(completion), status]() {
            if (completion)
                completion(status);
        });
    });
}

} // namespace services

#include "platform/services/DriveClient.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/services/Authorizer.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/Json.h"
#include "platform/services/detail/MainQueue.h"

namespace services {

namespace {

    constexpr const char* kFileFields = "id,name,mimeType,parents,createdTime";
    constexpr int kMaxPages = 1000; // guards against a server that never stops paging

    std::string driveUrl()
    {
        return ServiceSettings::value(ServiceSettings::Setting::DriveUrl);
    }
    std::string uploadUrl()
    {
        return ServiceSettings::value(ServiceSettings::Setting::DriveUploadUrl);
    }

    // An RFC 3339 time in UTC as the drive writes it: "2026-01-15T12:00:00.000Z" (the fraction
    // may be missing); nothing for any other text.
    std::optional<base::Date> timeFrom(const std::string& text)
    {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
        if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used)
                != 6
            || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
            return std::nullopt;
        double fraction = 0;
        std::size_t at = std::size_t(used);
        if (at < text.size() && text[at] == '.') {
            double scale = 0.1;
            for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, scale /= 10)
                fraction += (text[at] - '0') * scale;
        }
        if (at + 1 != text.size() || text[at] != 'Z')
            return std::nullopt;
        std::tm fields {};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        return base::Date(double(::timegm(&fields)) + fraction);
    }

    DriveFile fileFrom(const nlohmann::json& json)
    {
        DriveFile file;
        if (!json.is_object())
            return file;
        file.identifier = detail::stringField(json, "id");
        file.name = detail::stringField(json, "name");
        file.mimeType = detail::stringField(json, "mimeType");
        file.createdTime = timeFrom(detail::stringField(json, "createdTime"));
        if (json.contains("parents") && json["parents"].is_array()) {
            for (const auto& parent : json["parents"])
                if (parent.is_string())
                    file.parents.push_back(parent.get<std::string>());
        }
        return file;
    }

    DriveResult<DriveFile> parseFile(DriveResult<std::string> answer)
    {
        if (!answer.status)
            return { answer.status, {} };
        auto json = nlohmann::json::parse(answer.value, nullptr, false);
        auto file = fileFrom(json);
        if (file.identifier.empty())
            return { base::Status::other("The drive answered without a file identifier"), {} };
        return { base::Status::ok(), file };
    }

    bool isWorthRetrying(const HttpResult& result)
    {
        int code = result.response.statusCode;
        return code == 0 || code == 429 || code >= 500;
    }

    template <typename Result, typename Work> void runAsync(Work work, std::function<void(Result)> completion)
    {
        detail::runInBackground([work = std::move(work), completion = std::move(completion)]() mutable {
            auto result = work();
            detail::runOnMainQueue([completion = std::move(completion), result = std::move(result)]() mutable {
                if (completion)
                    completion(std::move(result));
            });
        });
    }

} // namespace

struct DriveClient::Request {
    std::string method = "GET";
    std::string url;
    std::string contentType;
    std::string body;
};

void DriveClient::setAuthorizer(std::shared_ptr<Authorizer> authorizer)
{
    authorizer_ = std::move(authorizer);
}

std::string DriveClient::escapeQueryText(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '\'')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

DriveResult<std::string> DriveClient::send(const Request& description) const
{
    if (!authorizer_)
        return { base::Status::refused("The drive needs a signed-in account"), {} };
    int attempts = retries_ ? 3 : 1;
    bool renewed = false;
    HttpResult result;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        HttpRequest request;
        request.method = description.method;
        request.url = description.url;
        request.contentType = description.contentType;
        request.body = description.body;
        request.timeout = timeout_;
        if (auto status = authorizer_->authorize(request); !status)
            return { status, {} };
        result = HttpClient::perform(request);
        if (result.response.statusCode == 401 && !renewed) {
            // The access token was refused before its expiry (revoked, clock skew): renew once.
            if (auto* oauth = dynamic_cast<OAuthAuthorizer*>(authorizer_.get())) {
                oauth->invalidateAccessToken();
                renewed = true;
                --attempt;
                continue;
            }
        }
        if (result.status || !isWorthRetrying(result))
            break;
        if (attempt + 1 < attempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(250 << attempt));
    }
    return { result.status, std::move(result.response.body) };
}

DriveResult<DriveFileList> DriveClient::listFilesAndWait(
    const std::string& query, const std::string& pageToken, int pageSize) const
{
    Request request;
    request.url = driveUrl() + "/files?q=" + urlEncode(query) + "&fields="
        + urlEncode(std::string("nextPageToken,files(") + kFileFields + ")") + "&pageSize=" + std::to_string(pageSize);
    if (!pageToken.empty())
        request.url += "&pageToken=" + urlEncode(pageToken);
    auto answer = send(request);
    if (!answer.status)
        return { answer.status, {} };
    auto json = nlohmann::json::parse(answer.value, nullptr, false);
    if (!json.is_object() || (json.contains("files") && !json["files"].is_array()))
        return { base::Status::damaged("The drive sent a listing it could not be read"), {} };
    DriveFileList list;
    if (json.contains("files")) {
        for (const auto& file : json["files"])
            list.files.push_back(fileFrom(file));
    }
    if (json.contains("nextPageToken") && json["nextPageToken"].is_string())
        list.nextPageToken = json["nextPageToken"].get<std::string>();
    return { base::Status::ok(), std::move(list) };
}

DriveResult<std::vector<DriveFile>> DriveClient::listAllFilesAndWait(const std::string& query) const
{
    std::vector<DriveFile> files;
    std::string pageToken;
    for (int page = 0; page < kMaxPages; ++page) {
        auto list = listFilesAndWait(query, pageToken);
        if (!list.status)
            return { list.status, {} };
        files.insert(files.end(), list.value.files.begin(), list.value.files.end());
        if (list.value.nextPageToken.empty() || list.value.nextPageToken == pageToken)
            return { base::Status::ok(), std::move(files) };
        pageToken = list.value.nextPageToken;
    }
    return { base::Status::other("The drive's listing did not end"), {} };
}

DriveResult<DriveFile> DriveClient::createFolderAndWait(const std::string& name, const std::string& parent) const
{
    nlohmann::json metadata { { "name", name }, { "mimeType", kFolderMimeType } };
    if (!parent.empty())
        metadata["parents"] = { parent };
    Request request;
    request.method = "POST";
    request.url = driveUrl() + "/files?fields=" + urlEncode(kFileFields);
    request.contentType = "application/json; charset=UTF-8";
    request.body = metadata.dump();
    return parseFile(send(request));
}

DriveResult<DriveFile> DriveClient::uploadFileAndWait(
    const std::string& name, const std::string& mimeType, const std::string& parent, const std::string& content) const
{
    nlohmann::json metadata { { "name", name }, { "mimeType", mimeType } };
    if (!parent.empty())
        metadata["parents"] = { parent };
    auto multipart
        = MultipartBody::make({ { "application/json; charset=UTF-8", metadata.dump() }, { mimeType, content } });
    Request request;
    request.method = "POST";
    request.url = uploadUrl() + "/files?uploadType=multipart&fields=" + urlEncode(kFileFields);
    request.contentType = multipart.contentType;
    request.body = std::move(multipart.body);
    return parseFile(send(request));
}

DriveResult<std::string> DriveClient::downloadFileAndWait(const std::string& identifier) const
{
    if (identifier.empty())
        return { base::Status::other("No file identifier given"), {} };
    Request request;
    request.url = driveUrl() + "/files/" + urlEncode(identifier) + "?alt=media";
    return send(request);
}

base::Status DriveClient::deleteFileAndWait(const std::string& identifier) const
{
    if (identifier.empty())
        return base::Status::other("No file identifier given");
    Request request;
    request.method = "DELETE";
    request.url = driveUrl() + "/files/" + urlEncode(identifier);
    return send(request).status;
}

void DriveClient::listFiles(std::string query, std::function<void(DriveResult<DriveFileList>)> completion) const
{
    runAsync<DriveResult<DriveFileList>>(
        [client = *this, query = std::move(query)] { return client.listFilesAndWait(query); }, std::move(completion));
}

void DriveClient::createFolder(
    std::string name, std::string parent, std::function<void(DriveResult<DriveFile>)> completion) const
{
    runAsync<DriveResult<DriveFile>>(
        [client = *this, name = std::move(name), parent = std::move(parent)] {
            return client.createFolderAndWait(name, parent);
        },
        std::move(completion));
}

void DriveClient::uploadFile(std::string name, std::string mimeType, std::string parent, std::string content,
    std::function<void(DriveResult<DriveFile>)> completion) const
{
    runAsync<DriveResult<DriveFile>>(
        [client = *this, name = std::move(name), mimeType = std::move(mimeType), parent = std::move(parent),
            content = std::move(content)] { return client.uploadFileAndWait(name, mimeType, parent, content); },
        std::move(completion));
}

void DriveClient::downloadFile(std::string identifier, std::function<void(DriveResult<std::string>)> completion) const
{
    runAsync<DriveResult<std::string>>(
        [client = *this, identifier = std::move(identifier)] { return client.downloadFileAndWait(identifier); },
        std::move(completion));
}

void DriveClient::deleteFile(std::string identifier, std::function<void(base::Status)> completion) const
{
    runAsync<base::Status>(
        [client = *this, identifier = std::move(identifier)] { return client.deleteFileAndWait(identifier); },
        std::move(completion));
}

} // namespace services

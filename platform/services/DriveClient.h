#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

namespace services {

class Authorizer;

struct DriveFile {
    std::string identifier;
    std::string name;
    std::string mimeType;
    std::vector<std::string> parents;
    std::optional<base::Date> createdTime; // when the drive made the file; nothing when not told
};

struct DriveFileList {
    std::vector<DriveFile> files;
    std::string nextPageToken; // empty on the last page
};

template <typename T> struct DriveResult {
    base::Status status;
    T value {};
};

// A client of the cloud drive's REST interface (version 3): list files with a query, create a
// folder, upload a file (multipart), download a file's content and delete a file. Requests go to
// ServiceSettings::DriveUrl and DriveUploadUrl and carry the authorizer's credentials; a 401
// answer renews them once and tries again. With retries on, a request that got no answer or a
// 5xx/429 answer is tried up to twice more.
//
// The blocking members are for background threads; the async ones run them on a background
// thread and call the completion on the main queue. Any thread.
class DriveClient {
public:
    static constexpr const char* kFolderMimeType = "application/vnd.google-apps.folder";

    DriveClient() = default;

    void setAuthorizer(std::shared_ptr<Authorizer> authorizer);
    void setRetriesFailedRequests(bool retries) { retries_ = retries; }
    void setTimeout(double seconds) { timeout_ = seconds; }

    // A text made safe to stand between single quotes in a query: backslash and quote escaped.
    static std::string escapeQueryText(const std::string& text);

    // One page of files matching `query`. `fields` names the file fields wanted (the default asks
    // for identifier, name, type and parents). `pageToken` continues a listing.
    DriveResult<DriveFileList> listFilesAndWait(
        const std::string& query, const std::string& pageToken = {}, int pageSize = 100) const;
    // Every page of the listing, in order.
    DriveResult<std::vector<DriveFile>> listAllFilesAndWait(const std::string& query) const;

    DriveResult<DriveFile> createFolderAndWait(const std::string& name, const std::string& parent = {}) const;
    DriveResult<DriveFile> uploadFileAndWait(const std::string& name, const std::string& mimeType,
        const std::string& parent, const std::string& content) const;
    DriveResult<std::string> downloadFileAndWait(const std::string& identifier) const;
    [[nodiscard]] base::Status deleteFileAndWait(const std::string& identifier) const;

    void listFiles(std::string query, std::function<void(DriveResult<DriveFileList>)> completion) const;
    void createFolder(
        std::string name, std::string parent, std::function<void(DriveResult<DriveFile>)> completion) const;
    void uploadFile(std::string name, std::string mimeType, std::string parent, std::string content,
        std::function<void(DriveResult<DriveFile>)> completion) const;
    void downloadFile(std::string identifier, std::function<void(DriveResult<std::string>)> completion) const;
    void deleteFile(std::string identifier, std::function<void(base::Status)> completion) const;

private:
    struct Request;
    DriveResult<std::string> send(const Request& request) const;

    std::shared_ptr<Authorizer> authorizer_; // set before requests are made
    bool retries_ = false;
    double timeout_ = 120;
};

} // namespace services

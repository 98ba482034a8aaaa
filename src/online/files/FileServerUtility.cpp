/*
 * Passes game uploads and downloads on to the SDK's file server and reduces each result to a
 * success or a failure callback. An upload counts as done only when the server's answer also names
 * an address, which UploadedUrl digs out of the JSON. Failures are logged here before the caller
 * hears of them. The class keeps no state between calls, so transfers don't depend on each other.
 */
#include "online/files/FileServerUtility.h"

#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "sdk/files/SDKFileServer.h"
#include "sdk/hub/V3SDKManager.h"

namespace QEL {
namespace {

using ZUB::SDKFileServer;

// Empty text while the hub has no app info, which is the case until the SDK has been given one.
std::string EnvironmentName()
{
    const std::optional<ZUB::SDKAppInfo>& app = ZUB::V3SDKManager::Instance().appInfo;
    return app ? EnumName(app->Env) : "";
}

} // namespace

// Reads result.en.visit_url. Text that is no JSON, a value that is no string and a blank one all
// give nothing, so a caller that gets a value can use it without testing for emptiness.
std::optional<std::string> FileServerUtility::UploadedUrl(const std::string& answer)
{
    const std::optional<Json> json = Json::TryParse(answer);
    if (!json) {
        return std::nullopt;
    }
    const Json& url = json->Get("result").Get("en").Get("visit_url");
    if (!url.IsString() || IsBlank(url.AsString())) {
        return std::nullopt;
    }
    return url.AsString();
}

void FileServerUtility::UploadData(const Bytes& data, UploadSucceeded onUploadSuccess, Failed onUploadFailed,
                                   Progress onUploadProgress, const std::string& dataMIME,
                                   const std::string& /*fileName*/, const std::optional<std::string>& dirPrefix)
{
    // Holds the callbacks by value, because the answer may come after UploadData has returned.
    // Each path through it runs exactly one of the two.
    const auto done = [onUploadSuccess, onUploadFailed](bool success, const std::string& message,
                                                        const std::string& content) {
        if (!success) {
            D::I().Warning("[FileServerUtility] The upload failed: {0}", message);
            onUploadFailed(message);
            return;
        }
        if (const std::optional<std::string> url = UploadedUrl(content)) {
            onUploadSuccess(*url);
            return;
        }
        D::I().Warning("[FileServerUtility] The file service named no address for the upload: {0}", content);
        onUploadFailed("The file service named no address for the upload.");
    };
    SDKFileServer::UploadFile(data, done, onUploadProgress, dataMIME, EnvironmentName(),
                              SDKFileServer::FileCheckType::StrongCheck, dirPrefix, {});
}

void FileServerUtility::DownloadData(const std::string& downloadUrl, DownloadSucceeded onDownloadSucceed,
                                     Failed onDownloadFailed, Progress onDownloadProgress)
{
    SDKFileServer::DownloadFile(
        downloadUrl,
        [onDownloadSucceed, onDownloadFailed](bool success, const std::string& message, const Bytes& content) {
            if (success) {
                onDownloadSucceed(content);
            } else {
                D::I().Warning("[FileServerUtility] The download failed: {0}", message);
                onDownloadFailed(message);
            }
        },
        onDownloadProgress);
}

} // namespace QEL

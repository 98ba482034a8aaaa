#include "sdk/files/SDKFileServer.h"

#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/http/Http.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/files/FileRequests.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/HttpResponseParser.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ZUB {
namespace {

/// A streamed upload's thread, and whether it has ended. Touched on the main thread only.
struct StreamUpload
{
    /// Ends the request, which the thread sees within a second.
    CancellationSource Stop;
    std::jthread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
};

std::vector<StreamUpload>& Uploads()
{
    static std::vector<StreamUpload> uploads;
    return uploads;
}

/// Joins the threads that have ended.
void ForgetEnded()
{
    std::erase_if(Uploads(), [](const StreamUpload& upload) { return upload.Done->load(); });
}

struct Outcome
{
    bool Success = false;
    std::string Message;
    std::string Content;
};

Outcome OutcomeOf(const HttpResponse& response)
{
    if (response.State != HttpState::Finished) {
        return {false, HttpResponseParser::DescribeUnfinished(response), ""};
    }
    if (!response.HasSuccessStatus()) {
        return {false, Format("The file service answered {0} {1}", response.StatusCode, response.StatusMessage), ""};
    }
    const std::optional<Json> body = Json::TryParse(response.Text());
    if (!body || !body->IsObject()) {
        return {false, SDKFileServer::kNoJsonAnswer, response.Text()};
    }
    return {true, "Upload Success", response.Text()};
}

/// Sends the request on the calling thread and brings the progress and the end to the main thread. The form's
/// header and trailer are the HTTP client's, so the bytes of the file are counted only once all that stands before
/// them has gone: progress never claims a byte that has not been sent.
void Stream(const std::stop_token& stop, HttpRequest request, int64_t fileLength,
            const SDKFileServer::V3UploadCallBack& callBack, const SDKFileServer::V3UploadProgress& uploadProgress)
{
    const CancellationToken running = V3SDKManager::Instance().Running();
    const auto onMain = [running](Action<> work) {
        ThreadManager::RunInMainThread([running, work = std::move(work)] {
            if (!running.IsCancelled()) {
                work();
            }
        });
    };
    int64_t reported = -1;
    request.OnUploadProgress = [&](int64_t sent, int64_t total) {
        if (stop.stop_requested()) {
            throw std::runtime_error("The upload was stopped.");
        }
        if (!uploadProgress || total <= 0) {
            return;
        }
        const int64_t written = std::clamp<int64_t>(sent - (total - fileLength), 0, fileLength);
        if (written != reported) {
            reported = written;
            onMain([uploadProgress, written, total] { uploadProgress(written, total); });
        }
    };
    Outcome outcome;
    try {
        outcome = OutcomeOf(Http::SendBlocking(std::move(request)));
    } catch (const std::exception& e) {
        outcome = {false, e.what(), ""};
    }
    onMain([callBack, outcome] {
        if (callBack) {
            callBack(outcome.Success, outcome.Message, outcome.Content);
        }
    });
}

} // namespace

void SDKFileServer::UploadFile(const std::string& filePath, const V3UploadCallBack& callBack,
                               const V3UploadProgress& uploadProgress, const std::string& dataMime,
                               const std::string& /*env*/, FileCheckType checkType, const std::string& dirPrefix,
                               const std::vector<FileCheckProvider>& checkProviders)
{
    const auto report = [&callBack](const std::string& message) {
        if (callBack) {
            callBack(false, message, "");
        }
    };
    const std::string url = ConfigUploadUrl();
    if (IsBlank(url)) {
        SdkLog("UploadFile...file server url invalid, return");
        report("File server url is empty error");
        return;
    }
    HttpRequest request = FileRequests::Create(url, HttpMethod::Post);
    int64_t fileLength = 0;
    try {
        const std::string fileName = Path::GetFileName(filePath);
        if (const std::optional<std::string> refusal = FileRequests::LineBreakIn({fileName, dataMime, dirPrefix})) {
            throw std::invalid_argument(*refusal);
        }
        if (!File::Exists(filePath)) {
            throw IoError("The file to upload does not exist: " + filePath);
        }
        fileLength = File::Size(filePath);
        request.Headers.Set("check_type", EnumName(checkType));
        if (!checkProviders.empty()) {
            request.Headers.Set("checker", ConvertCheckProviders(checkProviders));
        }
        if (!IsBlank(dirPrefix)) {
            request.Headers.Set("dir_prefix", dirPrefix);
        }
        // Sent also without a token, as the service expects of this form.
        request.Headers.Set(SDKCore::JWTTokenKey, SDKCore::CreateJWTToken(GlobalUtil::sCharacterJwtToken));
        // An empty type is left to the HTTP client: a bare "Content-Type: " line in the part names no type at all.
        request.Form.push_back({.Name = "file", .FileName = fileName, .ContentType = dataMime, .SourcePath = filePath});
        // A large file may take long; only a stretch of silence ends it.
        request.Timeout = TimeSpan();
    } catch (const std::exception& e) {
        SdkLog("UploadFile() cause exception, e = {0}", e.what());
        report(e.what());
        return;
    }
    ForgetEnded();
    CancellationSource stop;
    request.Cancellation = stop.Token();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([request = std::move(request), fileLength, callBack, uploadProgress,
                         done](const std::stop_token& stop) mutable {
        Stream(stop, std::move(request), fileLength, callBack, uploadProgress);
        done->store(true);
    });
    Uploads().push_back({std::move(stop), std::move(thread), std::move(done)});
}

void SDKFileServer::Reset()
{
    for (StreamUpload& upload : Uploads()) {
        upload.Stop.Cancel();
        upload.Thread.request_stop();
    }
    Uploads().clear();
    Instance().getImageCallback = nullptr;
    FileRequests::ForgetProfileRequest();
}

} // namespace ZUB

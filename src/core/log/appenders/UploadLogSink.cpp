#include "core/log/appenders/UploadLogSink.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/time/Clock.h"
#include "core/log/appenders/ObjectStoreRequest.h"
#include "engine/http/Http.h"
#include "engine/http/HttpResponse.h"

namespace QEL {
namespace {

constexpr TimeSpan kFragmentAge = TimeSpan::FromSeconds(60);
constexpr TimeSpan kRetryDelay = TimeSpan::FromSeconds(30);
constexpr TimeSpan kUploadTimeout = TimeSpan::FromSeconds(15); // quitting waits for an upload under way

ObjectStoreAccount AccountOf(const LogAppenderContext& context)
{
    return {
        .Endpoint = context.Get("s3.Endpoint"),
        .Region = context.Get("s3.Region", "us-east-1"),
        .Bucket = context.Get("s3.BucketName"),
        .AccessKey = context.Get("s3.AccessKey"),
        .SecretKey = context.Get("s3.SecretKey"),
        .SessionToken = context.Get("s3.SessionToken"),
    };
}

} // namespace

void UploadLogSink::Configure(const LogAppenderContext& context)
{
    m_Context = context;
    m_NextAttempt = Clock::Steady(); // the credentials may be new
    m_Fragments.Configure(context, "upload");
}

void UploadLogSink::Write(std::span<const std::string> lines)
{
    for (const std::string& line : lines) {
        m_Fragments.Write(line);
    }
}

void UploadLogSink::Maintain()
{
    m_Fragments.FinishIfOlderThan(kFragmentAge);
    if (Clock::Steady() < m_NextAttempt || !AccountOf(m_Context).IsComplete()) {
        return;
    }
    const std::vector<std::string> archives = m_Fragments.Archives();
    if (archives.empty()) {
        return;
    }
    m_NextAttempt = Clock::Steady() + kRetryDelay; // holds if the upload throws
    Upload(archives.front());
    File::Delete(archives.front());
    m_NextAttempt = Clock::Steady();
}

void UploadLogSink::Upload(const std::string& archive) const
{
    const DateTime now = Clock::UtcNow();
    const std::string key = Format("logs/{0}/{1}/{2}/{3}/{4}", m_Context.Get(LogAppenderContext::kGameId, "unknown"),
                                   m_Context.Get(LogAppenderContext::kEnv, "unknown"), now.ToString("yyyy-MM-dd"),
                                   m_Context.Get(LogAppenderContext::kUdid, "unknown"), Path::GetFileName(archive));
    HttpRequest request = MakePutObjectRequest(AccountOf(m_Context), key, File::ReadBytes(archive), now);
    request.Timeout = kUploadTimeout;

    const HttpResponse response = Http::SendBlocking(std::move(request));
    if (!response.IsSuccess()) {
        throw std::runtime_error(Format("the upload ended with status {0} {1}", response.StatusCode, response.Error));
    }
}

} // namespace QEL

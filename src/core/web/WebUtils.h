#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/tasks/Task.h"

#include <string>

/// Downloads into memory, with certificates checked as for any request. Main thread only.
namespace QEL::WebUtils {

struct Input
{
    /// How often a failed download is tried again.
    int RetryCount = 0;
    /// Seconds between the attempts.
    float WaitInterval = 3;
    /// Bytes done, and bytes in all or 0.
    Action<int64_t, int64_t> OnUpdate;
};

struct Result
{
    bool IsSuccess = false;
    Bytes Data;
    int64_t ResponseCode = 0;
    /// From the start of the first attempt.
    int64_t ElapsedMilliseconds = 0;
};

Task<Result> DownloadFromUrl(std::string url, Input input = {});

} // namespace QEL::WebUtils

namespace QEL::Common {

/// Hears of each download that failed or was slow. The remote log sets it.
inline Action<const std::string&, const WebUtils::Result&> ReportDownload;

/// Downloads with three retries, and calls one of the two callbacks.
Task<> DownloadFromUrl(std::string url, Action<const Bytes&> onComplete, Action<> onError = nullptr,
                       Action<int64_t, int64_t> onUpdate = nullptr);

} // namespace QEL::Common

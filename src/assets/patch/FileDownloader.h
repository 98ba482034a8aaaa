#pragma once

#include "assets/Fwd.h"
#include "base/bytes/Bytes.h"
#include "base/files/IoError.h"
#include "base/object/Callback.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL::AssetSystem {

/// One entry of a parallel download.
struct DownloadTask
{
    std::string URL;
    std::string FileName;
    std::string FileHash;
    bool Success = false;
    /// What of the disk's failure ended the last attempt, if that was what ended it.
    base::StorageFault Fault = base::StorageFault::None;
};

/// Fetches one file with GET, and checks it against the announced length and, if given, an MD5.
/// It belongs to the thread that runs its `Download`. Time-outs are the seconds for which nothing may arrive.
class FileDownloader
{
public:
    /// The bytes of one chunk, and those of this attempt so far. Called on the downloading thread.
    using Progress = Action<int64_t, int64_t>;

    static constexpr int kMostAtOnce = 5;

    /// Without a file name the body is kept in `Data`.
    FileDownloader(std::string url, std::string fileName, std::string fileHash);

    /// Makes up to `maxRetryCount` attempts, without a pause. It blocks, so it is not for the main thread.
    bool Download(float timeout, int maxRetryCount, const Progress& downloadSize = {});
    /// The same on the thread pool; the downloader must outlive the task. A cancellation shows when the attempts are
    /// over.
    Task<bool> DownloadAsync(float timeout, int maxRetryCount, CancellationToken token, Progress downloadSize = {});

    /// Downloads several files at a time, and gives the entries back with their outcomes. `downloadSize` gets all bytes
    /// received so far, those of failed attempts too. After a cancellation no further entry starts.
    static Task<std::vector<DownloadTask>> DownloadTaskAsync(std::vector<DownloadTask> tasks, float timeout,
                                                             int maxRetryCount, CancellationToken token,
                                                             Action<int64_t> downloadSize);

    bool Success() const { return m_Success; }
    const std::optional<Bytes>& Data() const { return m_Data; }
    const std::string& URL() const { return m_Url; }
    int ResponseCode() const { return m_ResponseCode; }
    /// -1 until an attempt has ended.
    int64_t UseTimeMilliseconds() const { return m_UseTimeMilliseconds; }
    /// The attempts made, the first one included.
    int RetryCount() const { return m_RetryCount; }
    /// The text of the error that ended the last attempt, if one did.
    const std::string& Message() const { return m_Message; }
    /// What of the disk's failure ended the last attempt, which the player can mend; None for any other end.
    base::StorageFault Fault() const { return m_Fault; }

private:
    class Receiver;

    bool DownloadFile(float timeout, const Progress& downloadSize);
    void Receive(float timeout, Receiver& receiver);
    bool AcceptFile(const Receiver& receiver) const;

    const std::string m_Url;
    const std::string m_FileName;
    const std::string m_FileHash;
    std::optional<Bytes> m_Data;
    bool m_Success = false;
    bool m_WasAborted = false;
    int m_ResponseCode = 0;
    int64_t m_UseTimeMilliseconds = -1;
    int m_RetryCount = 0;
    std::string m_Message;
    base::StorageFault m_Fault = base::StorageFault::None;
};

} // namespace QEL::AssetSystem

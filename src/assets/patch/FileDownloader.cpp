#include "assets/patch/FileDownloader.h"

#include "assets/AssetLog.h"
#include "assets/versionfile/ObjectSerializer.h"
#include "base/files/File.h"
#include "base/files/FileStream.h"
#include "base/log/Log.h"
#include "base/time/Stopwatch.h"
#include "engine/http/Http.h"
#include "engine/tasks/Combine.h"
#include "engine/tasks/ThreadPool.h"

#include <atomic>

namespace QEL::AssetSystem {
namespace {

constexpr size_t kChunkSize = 2048;

/// Ends a transfer whose body could not be checked, and so is not read.
struct NoLengthAnnounced : std::exception
{};

void RequireSuccessStatus(const HttpResponse& response)
{
    if (!response.HasSuccessStatus()) {
        throw std::runtime_error(Format("The server answered with the status {0}.", response.StatusCode));
    }
}

} // namespace

/// Takes the body of one attempt, into a file or into memory.
class FileDownloader::Receiver
{
public:
    Receiver(std::string fileName, Progress progress) : m_FileName(std::move(fileName)), m_Progress(std::move(progress))
    {}

    void Begin(const HttpResponse& response)
    {
        RequireSuccessStatus(response);
        if (response.ContentLength < 1) {
            throw NoLengthAnnounced();
        }
        if (!m_FileName.empty()) {
            m_File.emplace(m_FileName, FileStream::Mode::Create);
        }
        Announced = response.ContentLength;
    }

    void Take(ByteSpan piece)
    {
        if (!m_File) {
            Body.insert(Body.end(), piece.begin(), piece.end());
            Received += std::ssize(piece);
            return;
        }
        for (size_t offset = 0; offset < piece.size(); offset += kChunkSize) {
            const ByteSpan chunk = piece.subspan(offset, std::min(kChunkSize, piece.size() - offset));
            m_File->Write(chunk);
            Received += std::ssize(chunk);
            m_Progress(std::ssize(chunk), Received);
        }
    }

    /// The file must be on the disk before any record says that it is.
    void End()
    {
        if (m_File) {
            m_File->Sync();
            m_File.reset();
        } else {
            m_Progress(Received, Received);
        }
    }

    bool HasBegun() const { return Announced > 0; }
    bool IsWhole() const { return Received == Announced; }

    int64_t Announced = 0;
    int64_t Received = 0;
    Bytes Body;

private:
    std::string m_FileName;
    Progress m_Progress;
    std::optional<FileStream> m_File;
};

FileDownloader::FileDownloader(std::string url, std::string fileName, std::string fileHash)
    : m_Url(std::move(url)), m_FileName(std::move(fileName)), m_FileHash(std::move(fileHash))
{
    AssetLog().Log("creat downloader, URL: {0}, file name: {1}, file hash: {2}", m_Url, m_FileName, m_FileHash);
}

bool FileDownloader::Download(float timeout, int maxRetryCount, const Progress& downloadSize)
{
    const Stopwatch stopwatch = Stopwatch::StartNew();
    const int attemptsBefore = m_RetryCount;
    for (int attempt = 0; attempt < maxRetryCount; ++attempt) {
        m_Fault = base::StorageFault::None;
        // Each attempt decides anew: one that received nothing, or broke, does not keep the success of an attempt
        // before it, which reported a second download on this object as done with nothing downloaded.
        try {
            m_Success = DownloadFile(timeout, downloadSize);
        } catch (const std::exception& error) {
            m_Success = false;
            m_Message = error.what();
            m_Fault = base::StorageFaultOf(std::current_exception());
            AssetLog().Error("download file exception, URL: {0}, exception: {1}", m_Url, error.what());
        }
        ++m_RetryCount;
        m_UseTimeMilliseconds = stopwatch.ElapsedMilliseconds();
        // An aborted transfer means that the run is ending or the request was cancelled: every further attempt would
        // be aborted at once, and hold the end up for nothing.
        if (m_Success || m_WasAborted) {
            break;
        }
    }
    if (!m_Success && m_RetryCount > attemptsBefore && !m_FileName.empty()) {
        // A part of the file, as a full disk leaves it, would only stand in the way of the next attempt. Without an
        // attempt, what lies there is not ours.
        Guarded([&] { File::Delete(m_FileName); });
    }
    AssetLog().Log("URL: {0}, success: {1}, code: {2}, retry count: {3}, use time: {4}", m_Url, m_Success,
                   m_ResponseCode, m_RetryCount, m_UseTimeMilliseconds);
    return m_Success;
}

bool FileDownloader::DownloadFile(float timeout, const Progress& downloadSize)
{
    m_Data.reset();
    Receiver receiver(m_FileName, downloadSize);
    Receive(timeout, receiver);
    bool success = false;
    if (receiver.HasBegun()) {
        receiver.End();
        success = m_FileName.empty() ? receiver.IsWhole() : AcceptFile(receiver);
    }
    if (success && m_FileName.empty()) {
        m_Data = std::move(receiver.Body);
    }
    AssetLog().Log("URL: {0}, status code: {1}", m_Url, m_ResponseCode);
    return success;
}

void FileDownloader::Receive(float timeout, Receiver& receiver)
{
    HttpRequest request{.Url = m_Url};
    request.ConnectTimeout = request.StallTimeout = TimeSpan::FromSeconds(timeout);
    request.Timeout = {};
    request.OnBodyStart = [&](const HttpResponse& response) {
        m_ResponseCode = response.StatusCode;
        receiver.Begin(response);
    };
    request.OnData = [&](ByteSpan piece) { receiver.Take(piece); };

    HttpResponse response;
    try {
        response = Http::SendBlocking(std::move(request));
    } catch (const NoLengthAnnounced&) {
        return;
    }
    m_ResponseCode = response.StatusCode != 0 ? response.StatusCode : m_ResponseCode;
    m_WasAborted = response.State == HttpState::Aborted;
    // A body that breaks off is left to the size test.
    const bool brokeOff = response.State == HttpState::Error && receiver.HasBegun() && !receiver.IsWhole();
    if (response.State != HttpState::Finished && !brokeOff) {
        throw std::runtime_error(response.Error);
    }
    RequireSuccessStatus(response);
}

/// Where there is a hash, it alone decides. A file that fails is deleted.
bool FileDownloader::AcceptFile(const Receiver& receiver) const
{
    bool sound = receiver.IsWhole();
    if (!sound) {
        AssetLog().Error("URL: {0}, size error, remote: {1}, download: {2}", m_Url, receiver.Announced,
                         receiver.Received);
    }
    if (!m_FileHash.empty()) {
        const std::string hash = ObjectSerializer::ComputeHash(m_FileName);
        sound = hash == m_FileHash;
        if (!sound) {
            AssetLog().Error("URL: {0}, hash error, remote: {1}, download: {2}", m_Url, m_FileHash, hash);
        }
    }
    if (!sound) {
        File::Delete(m_FileName);
    }
    return sound;
}

Task<bool> FileDownloader::DownloadAsync(float timeout, int maxRetryCount, CancellationToken token,
                                         Progress downloadSize)
{
    token.ThrowIfCancelled();
    const bool success = co_await RunOnThreadPool([&] { return Download(timeout, maxRetryCount, downloadSize); });
    token.ThrowIfCancelled();
    co_return success;
}

Task<std::vector<DownloadTask>> FileDownloader::DownloadTaskAsync(std::vector<DownloadTask> tasks, float timeout,
                                                                  int maxRetryCount, CancellationToken token,
                                                                  Action<int64_t> downloadSize)
{
    std::atomic<int64_t> received = 0;
    const Progress relay = [&](int64_t chunk, int64_t) { downloadSize(received += chunk); };

    std::atomic<size_t> next = 0;
    const auto work = [&](const std::stop_token& stop) {
        for (size_t i = next++; i < tasks.size() && !token.IsCancelled() && !stop.stop_requested(); i = next++) {
            DownloadTask& task = tasks[i];
            FileDownloader downloader(task.URL, task.FileName, task.FileHash);
            task.Success = downloader.Download(timeout, maxRetryCount, relay);
            task.Fault = downloader.Fault();
        }
    };
    std::vector<Task<>> workers(std::min<size_t>(tasks.size(), kMostAtOnce));
    std::ranges::generate(workers, [&] { return RunOnThreadPool(work); });
    co_await WhenAll(std::move(workers));
    token.ThrowIfCancelled();
    co_return tasks;
}

} // namespace QEL::AssetSystem

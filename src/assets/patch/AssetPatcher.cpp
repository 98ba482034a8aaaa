/*
 * Moves the device from its recorded resource version to a target version. Setup fixes the target
 * and the paths derived from it, so it must run before Check and Patch. Check compares the remote
 * list with the packaged one, drops what the cache already holds and returns the rest; Patch
 * downloads those files under their hashes. Either of them commits by writing the small version
 * file, and only once no file is missing. File reads and hashing of whole lists go to the thread
 * pool, while m_Fault carries a disk failure from the inner steps to the result.
 */
#include "assets/patch/AssetPatcher.h"

#include "assets/AssetLog.h"
#include "assets/AssetSystemConfig.h"
#include "assets/R.h"
#include "assets/patch/ChangeList.h"
#include "assets/patch/FileDownloader.h"
#include "assets/versionfile/ObjectSerializer.h"
#include "base/bytes/Encoding.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "engine/tasks/ThreadPool.h"

namespace QEL::AssetSystem {
namespace {

// Both limits count seconds in which nothing arrives, not the length of a transfer, so a large
// file on a slow line can still finish.
constexpr float kVersionFileTimeout = 5;
constexpr float kFileTimeout = 10;
constexpr int kAttempts = 3;
/// How many bytes of the current version's cached files a start hashes, from where the start before it stopped: a
/// damage that keeps a file's size is found within a few starts, at a cost that no size of the patch raises.
constexpr int64_t kHashedAtAStart = int64_t{32} << 20;

/// Where the next start's hashing begins, as the list's index of a file; 0 when there is no such file or it holds no
/// number.
size_t HashedFrom(const std::string& path)
{
    // A number past the end of the list does no harm, since DamagedInCache takes it modulo the
    // list's length.
    const std::optional<std::string> text = File::TryReadText(path);
    return text ? TryParse<size_t>(Trim(*text)).value_or(0) : 0;
}

Task<std::optional<AssetList>> ReadListAsync(std::string path)
{
    return RunOnThreadPool([path = std::move(path)] { return ObjectSerializer::DeserializeFromFile(path); });
}

Task<std::vector<FileInfo>> NotInCacheAsync(std::vector<FileInfo> files)
{
    // The folder is read from the configuration here, on the calling thread; the pool works on its
    // own copy.
    return RunOnThreadPool(
        [files = std::move(files), folder = R::Cfg().Patch.CacheFileDB] { return NotInCache(files, folder); });
}

} // namespace

bool AssetPatcher::IsLegalVersion(std::string_view version)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL among the searched characters; a plain C string would end at it.
    // "1.2.0" passes, "a/b" and ".." do not.
    return !version.empty() && version != "." && version != ".." &&
           version.find_first_of("/\\\0"sv) == std::string_view::npos;
}

std::string AssetPatcher::GetCurrentResVersion() const
{
    // A failed read gives the same empty string as no record. FindChanges has refused an empty
    // target by then, so this can't pass for the target and the full check runs.
    try {
        const std::string& path = R::Cfg().Patch.VersionFileName;
        return File::Exists(path) ? File::ReadText(path) : std::string();
    } catch (...) {
        D::Exception();
        return {};
    }
}

bool AssetPatcher::ChangeCurrentResVersion(const std::string& version) const
{
    if (version.empty()) {
        return false;
    }
    try {
        File::WriteText(R::Cfg().Patch.VersionFileName, version);
        return true;
    } catch (...) {
        D::Exception();
        // Check and Patch clear this at their start and copy it into their result, which is how
        // the reason gets past the plain false.
        m_Fault = base::StorageFaultOf(std::current_exception());
        return false;
    }
}

void AssetPatcher::ForgetCurrentResVersion() const
{
    try {
        // Only the record goes. Cached files stay, and a later check finds them again by their
        // hashes.
        File::Delete(R::Cfg().Patch.VersionFileName);
    } catch (...) {
        D::Exception();
    }
}

void AssetPatcher::Setup(const std::string& cdn, const std::string& resVersion)
{
    const PatchCfg& folders = R::Cfg().Patch;
    // The name is not tested here; FindChanges and DownloadFiles do that before they fetch
    // anything for it.
    m_ResVersion = resVersion;
    m_RemoteFileDirURI = cdn + "/" + UrlEncode(resVersion);
    m_ResVersionInCacheFileName = folders.VersionListPath(resVersion);
    Directory::Create(folders.CacheDir);
    Directory::Create(folders.CacheFileDB);
    AssetLog().Log("cdn: {0}, remote files: {1}, cache version file: {2}", cdn, m_RemoteFileDirURI,
                   m_ResVersionInCacheFileName);
}

Task<PatchTask> AssetPatcher::Check(CancellationToken token)
{
    PatchTask task;
    // Without the reset, the fault of an earlier run would be reported with this one.
    m_Fault = base::StorageFault::None;
    try {
        task = co_await FindChanges(token);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        D::Exception();
        task.Code = PatchStatusCode::Exception;
        m_Fault = base::StorageFaultOf(std::current_exception());
    }
    // A fault may have been noted in a run that still succeeded, as when writing the version file
    // throws but the file reads back right.
    task.Fault = task.Code == PatchStatusCode::Success ? base::StorageFault::None : m_Fault;
    AssetLog().Log("code: {0}, change count: {1}", task.Code, task.ChangedFiles.size());
    co_return task;
}

// Success has two meanings for the caller: with files in the result a Patch is still owed, with
// none the target is already current.
Task<PatchTask> AssetPatcher::FindChanges(CancellationToken token)
{
    if (!IsLegalVersion(m_ResVersion)) {
        co_return PatchTask{PatchStatusCode::IllegalVersion};
    }
    if (GetCurrentResVersion() == m_ResVersion) {
        if (co_await CurrentFilesAreWhole(token)) {
            co_return PatchTask{PatchStatusCode::Success};
        }
        // A cached file that was deleted, cut or damaged since the version was committed: the check runs as for a new
        // version, and fetches what the cache lacks.
        AssetLog().Warning("the cache of the current version lacks files or holds them cut or damaged; it is checked "
                           "again");
    }

    AssetLog().Log("download and cache remote version file");
    // The list stays on the disk under the target's name, where CurrentFilesAreWhole reads it at
    // later starts.
    const std::optional<AssetList> remote = co_await DownloadAndCacheRemoteVersionFile(token);
    if (!remote) {
        co_return PatchTask{PatchStatusCode::RemoteVersionFileError};
    }

    AssetLog().Log("get streaming version file");
    const std::optional<AssetList> streaming =
        co_await ReadListAsync(R::Cfg().AssetSystem.AssetListFileFullNameInStreaming);
    token.ThrowIfCancelled();
    if (!streaming) {
        co_return PatchTask{PatchStatusCode::StreamingVersionFileError};
    }

    AssetLog().Log("build change file list");
    const std::vector<FileInfo> changed = BuildChangeFileList(*remote, *streaming);
    // The hashes come from the downloaded list and become file names in the next step, so a single
    // malformed one rejects the whole list first.
    if (!std::ranges::all_of(changed, HasSoundHash)) {
        co_return PatchTask{PatchStatusCode::RemoteVersionFileError};
    }
    const std::vector<FileInfo> missing = co_await NotInCacheAsync(changed);
    token.ThrowIfCancelled();
    // When every changed file is cached already, as after a return to an earlier version, there is
    // nothing for Patch to do and the version is committed here.
    co_return PatchTask{missing.empty() ? CommitVersion() : PatchStatusCode::Success, missing};
}

Task<bool> AssetPatcher::CurrentFilesAreWhole(CancellationToken token)
{
    const std::optional<AssetList> current = co_await ReadListAsync(m_ResVersionInCacheFileName);
    const std::optional<AssetList> streaming =
        co_await ReadListAsync(R::Cfg().AssetSystem.AssetListFileFullNameInStreaming);
    token.ThrowIfCancelled();
    if (!current || !streaming) {
        co_return false;
    }
    const std::vector<FileInfo> changed = BuildChangeFileList(*current, *streaming);
    // Sizes are compared for all files, contents only for one budgeted slice. An empty optional
    // means that a size was wrong or a file absent, and then nothing is hashed and the cursor
    // stays. The cursor file's name contains the list's path, so each version keeps its own.
    const std::optional<HashedRound> round =
        co_await RunOnThreadPool([changed, folder = R::Cfg().Patch.CacheFileDB,
                                  cursor = m_ResVersionInCacheFileName + ".hashed"]() -> std::optional<HashedRound> {
            if (!NotWholeInCache(changed, folder).empty()) {
                return std::nullopt;
            }
            // The cursor is an index, so it relies on BuildChangeFileList giving the same order
            // for the same two lists at each start.
            HashedRound hashed = DamagedInCache(changed, folder, HashedFrom(cursor), kHashedAtAStart);
            try {
                File::WriteText(cursor, std::to_string(hashed.Next));
            } catch (const IoError&) {
                // A disk that refuses it costs no file: the next start hashes the same ones again.
            }
            return hashed;
        });
    token.ThrowIfCancelled();
    if (!round) {
        co_return false;
    }
    for (const FileInfo& file : round->Damaged) {
        AssetLog().Warning("the cached file {0} of the current version is damaged; it is fetched again", file.Name);
    }
    co_return round->Damaged.empty();
}

Task<std::optional<AssetList>> AssetPatcher::DownloadAndCacheRemoteVersionFile(CancellationToken token)
{
    try {
        // No hash of the list is known, so the downloader has only the announced length to test;
        // whether the content parses is up to ReadListAsync.
        FileDownloader downloader(UrlOf(R::Cfg().AssetSystem.AssetListFileName), m_ResVersionInCacheFileName, "");
        if (co_await downloader.DownloadAsync(kVersionFileTimeout, kAttempts, token)) {
            co_return co_await ReadListAsync(m_ResVersionInCacheFileName);
        }
        m_Fault = downloader.Fault();
    } catch (...) {
        D::Exception();
        m_Fault = base::StorageFaultOf(std::current_exception());
    }
    co_return std::nullopt;
}

Task<PatchStatus> AssetPatcher::Patch(std::vector<FileInfo> files, Progress downloadSize, CancellationToken token)
{
    PatchStatus status;
    m_Fault = base::StorageFault::None;
    try {
        status.DownloadFailedFiles = co_await DownloadFiles(std::move(files), std::move(downloadSize), token);
        status.Code = status.DownloadFailedFiles.empty() ? CommitVersion() : PatchStatusCode::DownloadFileError;
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        D::Exception();
        // DownloadFailedFiles is empty on this path too, so callers must go by the code and not by
        // the empty list.
        status.Code = PatchStatusCode::Exception;
        m_Fault = base::StorageFaultOf(std::current_exception());
    }
    status.Fault = status.Code == PatchStatusCode::Success ? base::StorageFault::None : m_Fault;
    AssetLog().Log("patch completed, code: {0}, donwload failed count: {1}", status.Code,
                   status.DownloadFailedFiles.size());
    co_return status;
}

/// Gives the files that are still missing afterwards, as the cache itself tells.
Task<std::vector<FileInfo>> AssetPatcher::DownloadFiles(std::vector<FileInfo> files, Progress downloadSize,
                                                        CancellationToken token)
{
    // Patch turns this exception into the code Exception. The hashes are tested again because the
    // list comes from the caller and its hashes become paths below.
    if (!IsLegalVersion(m_ResVersion) || !std::ranges::all_of(files, HasSoundHash)) {
        throw std::invalid_argument("a patch must follow a successful check");
    }
    // The sum needs 64 bits: three files of 1,000,000,000 bytes already pass the int32_t limit of
    // 2,147,483,647.
    int64_t total = 0;
    std::vector<DownloadTask> tasks;
    for (const FileInfo& file : files) {
        total += file.Size;
        tasks.push_back({UrlOf(file.Name), R::Cfg().Patch.CacheFileDB + "/" + file.Hash, file.Hash});
    }
    AssetLog().Log("download files: {0}, size: {1}", files.size(), total);

    // Bytes of failed attempts count as well, so received can pass total: a 100-byte file that
    // breaks off after 40 and then succeeds ends at 140 of 100.
    const Action<int64_t> relay = [downloadSize, total](int64_t received) { downloadSize(received, total); };
    const std::vector<DownloadTask> done =
        co_await FileDownloader::DownloadTaskAsync(std::move(tasks), kFileTimeout, kAttempts, token, relay);
    // One fault is enough for the result; the first in list order is taken.
    if (const auto refused =
            std::ranges::find_if(done, [](const DownloadTask& task) { return task.Fault != base::StorageFault::None; });
        refused != done.end()) {
        m_Fault = refused->Fault;
    }
    co_return co_await NotInCacheAsync(std::move(files));
}

PatchStatusCode AssetPatcher::CommitVersion() const
{
    // The returned bool is not needed, because reading the file back decides: it shows what the
    // next start will find. Call this only when the cache holds all files of the target.
    ChangeCurrentResVersion(m_ResVersion);
    if (const std::string current = GetCurrentResVersion(); current != m_ResVersion) {
        AssetLog().Error("change version failed, target: {0}, current: {1}", m_ResVersion, current);
        return PatchStatusCode::ChangeVersionError;
    }
    return PatchStatusCode::Success;
}

std::string AssetPatcher::UrlOf(const std::string& fileName) const
{
    // Encoding the whole name also encodes its slashes, so they are put back: "ui/main" becomes
    // "ui%2Fmain" and then "ui/main" again.
    return m_RemoteFileDirURI + "/" + Replace(UrlEncode(fileName), "%2F", "/");
}

} // namespace QEL::AssetSystem

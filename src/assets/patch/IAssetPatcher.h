#pragma once

#include "assets/Fwd.h"
#include "assets/patch/FileInfo.h"
#include "base/files/IoError.h"
#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::AssetSystem {

enum class PatchStatusCode
{
    Unknown = -1,
    Success,
    Exception,
    IllegalVersion,
    RemoteVersionFileError,
    StreamingVersionFileError,
    DownloadFileError,
    ChangeVersionError,
};
ENUM_NAMES(PatchStatusCode, Unknown, Success, Exception, IllegalVersion, RemoteVersionFileError,
           StreamingVersionFileError, DownloadFileError, ChangeVersionError)

struct PatchTask
{
    PatchStatusCode Code = PatchStatusCode::Unknown;
    std::vector<FileInfo> ChangedFiles;
    /// Of a failure: what the disk refused, which the player can mend, if that was what failed.
    base::StorageFault Fault = base::StorageFault::None;
};

struct PatchStatus
{
    PatchStatusCode Code = PatchStatusCode::Unknown;
    std::vector<FileInfo> DownloadFailedFiles;
    /// Of a failure: what the disk refused, which the player can mend, if that was what failed.
    base::StorageFault Fault = base::StorageFault::None;
};

/// Brings the device's resources to a version of the content server. Main thread; one check or patch at a time.
/// Failures are reported by code; only a cancellation is thrown. Whenever the current version has changed, by `Patch`
/// or by `Check` alone, the caller owes an `R::Reload`.
class IAssetPatcher
{
public:
    /// Bytes received and bytes in all. Called on the download threads, several at a time.
    using Progress = Action<int64_t, int64_t>;

    virtual ~IAssetPatcher() = default;

    /// Empty when none is recorded.
    virtual std::string GetCurrentResVersion() const = 0;
    /// Fixes the target, whose files lie at `cdn`/`resVersion`/.
    virtual void Setup(const std::string& cdn, const std::string& resVersion) = 0;
    /// Lists what must be downloaded. If that is nothing, the target becomes the current version at once.
    virtual Task<PatchTask> Check(CancellationToken token) = 0;
    /// Downloads the files; once all of them are sound, the target becomes the current version.
    virtual Task<PatchStatus> Patch(std::vector<FileInfo> files, Progress downloadSize, CancellationToken token) = 0;
};

} // namespace QEL::AssetSystem

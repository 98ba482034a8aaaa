#pragma once

#include "assets/patch/IAssetPatcher.h"
#include "assets/versionfile/AssetItem.h"

#include <optional>
#include <string_view>

namespace QEL::AssetSystem {

/// Downloads go to names of their own, and nothing uses them until the one small file that names the current version
/// is replaced. So wherever a patch is cut off, the device has the old version or the new.
class AssetPatcher final : public Object, public IAssetPatcher
{
public:
    /// Whether a version's name is one plain segment of a path.
    static bool IsLegalVersion(std::string_view version);

    std::string GetCurrentResVersion() const override;
    void Setup(const std::string& cdn, const std::string& resVersion) override;
    Task<PatchTask> Check(CancellationToken token) override;
    Task<PatchStatus> Patch(std::vector<FileInfo> files, Progress downloadSize, CancellationToken token) override;

    /// False for an empty version, and after a logged error.
    bool ChangeCurrentResVersion(const std::string& version) const;
    /// Goes back to having none.
    void ForgetCurrentResVersion() const;

private:
    Task<PatchTask> FindChanges(CancellationToken token);
    /// Whether the cache holds every file of the committed version's list, each with its size.
    Task<bool> CurrentFilesAreWhole(CancellationToken token);
    Task<std::optional<AssetList>> DownloadAndCacheRemoteVersionFile(CancellationToken token);
    Task<std::vector<FileInfo>> DownloadFiles(std::vector<FileInfo> files, Progress downloadSize,
                                              CancellationToken token);
    PatchStatusCode CommitVersion() const;
    std::string UrlOf(const std::string& fileName) const;

    std::string m_ResVersion;
    std::string m_RemoteFileDirURI;
    std::string m_ResVersionInCacheFileName;
    /// What of the disk's failure the running check or patch met last; a failed write of the version's name counts.
    mutable base::StorageFault m_Fault = base::StorageFault::None;
};

} // namespace QEL::AssetSystem

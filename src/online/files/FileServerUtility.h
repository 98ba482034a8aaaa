#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "core/module/SingletonModule.h"
#include "online/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace QEL {

/// The game's way to the file service: it uploads data and hands back the address under which it can be fetched,
/// and downloads what lies at an address. A module; main thread.
class FileServerUtility final : public SingletonModule<FileServerUtility>
{
public:
    /// The address of the upload.
    using UploadSucceeded = Action<const std::string&>;
    /// Why it failed.
    using Failed = Action<const std::string&>;
    /// Bytes done and bytes in all.
    using Progress = Action<int64_t, int64_t>;
    using DownloadSucceeded = Action<const Bytes&>;

    void Init() override {}
    void DeInit() override {}

    /// Uploads the data as a picture to the folder `dirPrefix` (none for the default one). The file service names
    /// the upload itself, so `fileName` is not sent.
    void UploadData(const Bytes& data, UploadSucceeded onUploadSuccess, Failed onUploadFailed,
                    Progress onUploadProgress, const std::string& dataMIME, const std::string& fileName,
                    const std::optional<std::string>& dirPrefix);
    void DownloadData(const std::string& downloadUrl, DownloadSucceeded onDownloadSucceed, Failed onDownloadFailed,
                      Progress onDownloadProgress);

    /// The address of the upload that the file service's answer names, or none.
    static std::optional<std::string> UploadedUrl(const std::string& answer);
};

} // namespace QEL

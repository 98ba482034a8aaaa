#pragma once

#include "base/files/Descriptor.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

/// A lock that one process at a time holds on a file, and that goes with its holder: the system lets it go when the
/// process ends, however it ends, and a process that it ends leaves nothing for the next to clean up. A second holder
/// in the same process is refused as one in another process is.
class FileLock
{
public:
    /// Takes the lock of the file, which it makes if it is missing; none while another holds it. Throws IoError where
    /// the file cannot be made or opened.
    static std::optional<FileLock> TryTake(const std::string& path);
    /// Takes the lock of the folder itself, which no one can delete or replace by hand while it holds files, as one
    /// could a lock file in it, and which a folder that the disk refuses to write to still takes. Where the file
    /// system locks no folder (a network one locks only what is open for writing), the lock is that of the file
    /// `fileName` in it. None while another holds it; throws IoError where the folder cannot be opened.
    static std::optional<FileLock> TryTakeFolder(const std::string& folder, std::string_view fileName);

    const std::string& Path() const { return m_Path; }

private:
    FileLock(Descriptor file, std::string path) : m_File(std::move(file)), m_Path(std::move(path)) {}

    Descriptor m_File;
    std::string m_Path;
};

} // namespace base

#include "sandbox/files/SavedFile.h"

#include "base/files/Descriptor.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sandbox {

void WriteWhole(const std::string& path, std::string_view text, File::Access access)
{
    File::WriteText(path, text, access);
    // The rename is the folder's change: until the folder is on the disk, a loss of power may undo it.
    const std::string folder = Path::GetDirectoryName(path);
    const Descriptor descriptor(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor || ::fsync(descriptor.Get()) != 0) {
        throw IoError("flush the folder of", path, errno);
    }
}

SavedFile::SavedFile(std::string path, std::string written) : m_Path(std::move(path)), m_Written(std::move(written)) {}

bool SavedFile::Write(std::string text)
{
    if (!m_Pending && text == m_Written) {
        return true;
    }
    m_Pending = std::move(text);
    return Retry();
}

bool SavedFile::Retry()
{
    if (!m_Pending) {
        return true;
    }
    try {
        WriteWhole(m_Path, *m_Pending, File::Access::OwnerOnly);
    } catch (const IoError& error) {
        if (!std::exchange(m_HasFailed, true)) {
            LogError(
                Format("[Sandbox] {0} cannot be saved, and is tried again until it can: {1}", m_Path, error.what()));
        }
        return false;
    }
    m_Written = *std::exchange(m_Pending, std::nullopt);
    if (std::exchange(m_HasFailed, false)) {
        LogInfo(Format("[Sandbox] {0} is saved again", m_Path));
    }
    return true;
}

} // namespace sandbox

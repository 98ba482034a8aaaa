/*
 * Skips a write that would change nothing, and otherwise parks the text in `m_Pending`, from which
 * `Retry` writes it; `m_Written` follows only once the write has succeeded.
 */
#include "sandbox/files/SavedFile.h"

#include "base/files/File.h"
#include "base/log/Log.h"
#include "base/text/Format.h"

namespace sandbox {

SavedFile::SavedFile(std::string path, std::string written) : m_Path(std::move(path)), m_Written(std::move(written)) {}

bool SavedFile::Write(std::string text)
{
    // While a write is pending, even the text of `m_Written` goes on: it has to replace the
    // pending one, which a later `Retry` would otherwise put into the file.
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
        File::WriteText(m_Path, *m_Pending, File::Access::OwnerOnly);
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

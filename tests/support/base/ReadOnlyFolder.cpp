/*
 * Locks a folder through its mode and drops the calling thread's power to override that mode, then
 * undoes both at destruction, the capability first and the saved mode last.
 */
#include "support/base/ReadOnlyFolder.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace test {
namespace {

/// Whether this thread may write where a folder's rights forbid it, as root may.
void SetOverridesRights(bool overrides)
{
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) {
        throw std::runtime_error("the thread's capabilities cannot be read");
    }
    __u32& effective = data[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective;
    const bool permitted = (data[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].permitted & CAP_TO_MASK(CAP_DAC_OVERRIDE)) != 0;
    // Only a permitted capability can be made effective, so a thread that never had it is left as
    // it is. Clearing the effective bit leaves the permitted one, which is what lets the
    // destructor raise it again.
    if (overrides && !permitted) {
        return;
    }
    effective = overrides ? effective | CAP_TO_MASK(CAP_DAC_OVERRIDE) : effective & ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    if (syscall(SYS_capset, &header, data) != 0) {
        throw std::runtime_error("the thread's capabilities cannot be set");
    }
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : m_Folder(std::move(folder))
{
    struct stat status{};
    if (::stat(m_Folder.c_str(), &status) != 0) {
        throw std::runtime_error("there is no folder " + m_Folder);
    }
    // Keeps the twelve permission bits for the destructor and leaves out the file type.
    m_Mode = status.st_mode & 07777;
    ::chmod(m_Folder.c_str(), 0500);
    SetOverridesRights(false);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    try {
        SetOverridesRights(true);
    } catch (const std::runtime_error&) {
        // What this thread had is what it keeps.
    }
    ::chmod(m_Folder.c_str(), m_Mode);
}

} // namespace test

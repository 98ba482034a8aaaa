/*
 * Lays a tmpfs with a size limit over a folder, remounts it to switch writing off and on, and
 * detaches it at the end.
 */
#include "support/base/SmallDisk.h"

#include "base/files/Directory.h"
#include "base/files/TemporaryFolder.h"

#include <sys/mount.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace test {
namespace {

void Mount(const std::string& folder, size_t bytes, size_t files, unsigned long flags)
{
    std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    // Zero leaves the file limit to tmpfs's own default.
    if (files > 0) {
        options += ",nr_inodes=" + std::to_string(files);
    }
    if (mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "mount a small disk on " + folder);
    }
}

} // namespace

SmallDisk::SmallDisk(std::string folder, size_t bytes, size_t files)
    : m_Folder(std::move(folder)), m_Bytes(bytes), m_Files(files)
{
    base::Directory::Create(m_Folder);
    Mount(m_Folder, m_Bytes, m_Files, 0);
}

SmallDisk::~SmallDisk()
{
    // Detaching works even while files on it are open, where a plain unmount would fail as busy.
    umount2(m_Folder.c_str(), MNT_DETACH);
}

bool SmallDisk::IsPossible()
{
    // Tried once per process by a real mount, and the answer is kept.
    static const bool possible = [] {
        const base::TemporaryFolder folder;
        if (mount("tmpfs", folder.Root().c_str(), "tmpfs", 0, "size=4096") != 0) {
            return false;
        }
        umount2(folder.Root().c_str(), MNT_DETACH);
        return true;
    }();
    return possible;
}

void SmallDisk::SetReadOnly(bool readOnly)
{
    // Without MS_REMOUNT a second, empty tmpfs would cover the first.
    Mount(m_Folder, m_Bytes, m_Files, MS_REMOUNT | (readOnly ? MS_RDONLY : 0));
}

} // namespace test

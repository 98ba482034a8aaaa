#include "base/files/FileLock.h"

#include "base/files/IoError.h"
#include "base/files/Path.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace base {
namespace {

/// Locks the whole open file, not the process: the lock holds against a second open in this process too. 0 once it
/// is taken, EWOULDBLOCK while another holds it, else the system's reason.
int Lock(int file)
{
    while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

/// The reasons of a file system that takes no lock of a folder, though it may take one of a file.
bool LocksNoFolder(int reason)
{
    return reason == EBADF || reason == EINVAL || reason == ENOLCK || reason == EOPNOTSUPP || reason == ENOSYS;
}

} // namespace

std::optional<FileLock> FileLock::TryTake(const std::string& path)
{
    // Closed on exec, so that a program that the process starts holds nothing of it.
    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!file) {
        throw IoError("open the lock", path, errno);
    }
    const int reason = Lock(file.Get());
    if (reason == EWOULDBLOCK) {
        return std::nullopt;
    }
    if (reason != 0) {
        throw IoError("lock", path, reason);
    }
    return FileLock(std::move(file), path);
}

std::optional<FileLock> FileLock::TryTakeFolder(const std::string& folder, std::string_view fileName)
{
    Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened) {
        throw IoError("open the lock of", folder, errno);
    }
    const int reason = Lock(opened.Get());
    if (reason == EWOULDBLOCK) {
        return std::nullopt;
    }
    if (reason == 0) {
        return FileLock(std::move(opened), folder);
    }
    if (LocksNoFolder(reason)) {
        return TryTake(Path::Combine(folder, fileName));
    }
    throw IoError("lock", folder, reason);
}

} // namespace base

#include "base/files/FileLock.h"

#include "base/files/IoError.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace base {

std::optional<FileLock> FileLock::TryTake(const std::string& path)
{
    // Closed on exec, so that a program that the process starts holds nothing of it.
    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!file) {
        throw IoError("open the lock", path, errno);
    }
    // A lock of the whole open file, not of the process: it holds against a second open in this process too.
    while (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        if (errno != EINTR) {
            throw IoError("lock", path, errno);
        }
    }
    return FileLock(std::move(file), path);
}

} // namespace base

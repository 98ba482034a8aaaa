#include "base/files/DiskFullError.h"

#include <cerrno>

namespace base {

void ThrowIoError(std::string_view action, std::string_view path, int errorNumber)
{
    if (errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG) {
        throw DiskFullError(action, path, errorNumber);
    }
    throw IoError(action, path, errorNumber);
}

} // namespace base

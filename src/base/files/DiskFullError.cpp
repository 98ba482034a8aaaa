/*
 * Picks the exception for a failed call: ENOSPC, EDQUOT and EFBIG throw DiskFullError, other
 * numbers plain IoError.
 */
#include "base/files/DiskFullError.h"

namespace base {

void ThrowIoError(std::string_view action, std::string_view path, int errorNumber)
{
    if (StorageFaultOf(errorNumber) == StorageFault::Full) {
        throw DiskFullError(action, path, errorNumber);
    }
    throw IoError(action, path, errorNumber);
}

} // namespace base

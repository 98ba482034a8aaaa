/*
 * Builds the message of a failed file operation and sorts failures into the few kinds of storage
 * fault. An exception is reduced to its error number where it has one, and that number is then
 * sorted by the same switch.
 */
#include "base/files/IoError.h"

#include "base/text/Format.h"

#include <cerrno>
#include <system_error>

namespace base {

IoError::IoError(std::string_view action, std::string_view path, int errorNumber)
    : std::runtime_error(
          Format("Could not {0} '{1}': {2}", action, path, std::generic_category().message(errorNumber))),
      m_ErrorNumber(errorNumber)
{}

StorageFault StorageFaultOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return StorageFault::Full;
    case EROFS:
        return StorageFault::ReadOnly;
    case EACCES:
    case EPERM:
        return StorageFault::NoAccess;
    default:
        return StorageFault::None;
    }
}

StorageFault StorageFaultOf(const std::exception_ptr& error)
{
    // Rethrowing a null pointer is undefined, so it is answered first.
    if (!error) {
        return StorageFault::None;
    }
    try {
        std::rethrow_exception(error);
    } catch (const InUseError&) {
        return StorageFault::InUse;
    } catch (const IoError& failure) {
        return StorageFaultOf(failure.ErrorNumber());
    } catch (const std::system_error& failure) {
        // Only in these two categories is the value an errno. A stream error of value 1 would
        // otherwise pass for EPERM and give NoAccess.
        return failure.code().category() == std::generic_category() ||
                       failure.code().category() == std::system_category()
                   ? StorageFaultOf(failure.code().value())
                   : StorageFault::None;
    } catch (...) {
        return StorageFault::None;
    }
}

} // namespace base

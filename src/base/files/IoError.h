#pragma once

#include <exception>
#include <stdexcept>
#include <string_view>

namespace base {

/// The file system refused something.
class IoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    /// "Could not <action> '<path>': <the system's reason>".
    IoError(std::string_view action, std::string_view path, int errorNumber);

    /// The system's reason, or 0 where none was given.
    int ErrorNumber() const noexcept { return m_ErrorNumber; }

private:
    int m_ErrorNumber = 0;
};

/// Files that another run of the game holds, which they are left to.
class InUseError : public IoError
{
public:
    using IoError::IoError;
};

/// A failure of the disk that the player, and not the game, can mend, by what the player must do.
enum class StorageFault
{
    None,
    /// No room left, a quota reached, or a file that may grow no further.
    Full,
    /// A file system that takes no writes.
    ReadOnly,
    /// Rights that forbid the game to write there.
    NoAccess,
    /// Another run of the game holds the files (an InUseError).
    InUse,
};

StorageFault StorageFaultOf(int errorNumber);
/// That of an InUseError, an IoError or a system error (the file system library's too) by its reason; None for anything
/// else.
StorageFault StorageFaultOf(const std::exception_ptr& error);

} // namespace base

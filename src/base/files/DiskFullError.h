#pragma once

#include "base/files/IoError.h"

#include <string_view>

namespace base {

/// The disk had no room for what was written, or the file may grow no further: a failure that the player, and not
/// the game, can mend.
class DiskFullError : public IoError
{
public:
    using IoError::IoError;
};

/// Throws DiskFullError where the system's reason says that the disk is full, else IoError; both keep the reason.
[[noreturn]] void ThrowIoError(std::string_view action, std::string_view path, int errorNumber);

} // namespace base

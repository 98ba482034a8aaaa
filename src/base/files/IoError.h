#pragma once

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
};

} // namespace base

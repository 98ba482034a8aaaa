#include "base/files/IoError.h"

#include "base/text/Format.h"

#include <system_error>

namespace base {

IoError::IoError(std::string_view action, std::string_view path, int errorNumber)
    : std::runtime_error(Format("Could not {0} '{1}': {2}", action, path, std::generic_category().message(errorNumber)))
{}

} // namespace base

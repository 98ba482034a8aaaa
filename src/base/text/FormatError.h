#pragma once

#include <stdexcept>

namespace base {

/// Text or bytes are not in the form that was asked for: a bad number, date, document or archive.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace base

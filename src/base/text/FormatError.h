#pragma once

#include <stdexcept>

namespace base {

/// Text or bytes are not in the form that was asked for: a bad number, date, document or archive.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A well-formed number that lies outside its type. A format error too, so that a reader that refuses any bad text
/// refuses it as well.
class OverflowError : public FormatError
{
public:
    using FormatError::FormatError;
};

} // namespace base

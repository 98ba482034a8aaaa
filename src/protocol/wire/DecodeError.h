#pragma once

#include <stdexcept>

namespace cspb {

/// The bytes are no valid message body.
class DecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace cspb

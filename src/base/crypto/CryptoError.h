#pragma once

#include <stdexcept>

namespace base {

/// A key is malformed, or data does not decrypt with it.
class CryptoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace base

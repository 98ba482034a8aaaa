#pragma once

#include <stdexcept>

namespace engine {

/// The Java side has no such class, method or field, got a value of the wrong type, or failed by itself.
class JavaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine

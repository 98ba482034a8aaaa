#pragma once

#include <exception>

namespace base {

/// Ends work that is no longer wanted. It is no failure, so the boundaries that log exceptions let it pass quietly.
class Cancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "the operation was cancelled"; }
};

} // namespace base

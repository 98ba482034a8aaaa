#pragma once

#include <stdexcept>

namespace base {

/// Thrown by `->` and `*` on an empty `Ptr`, on a `Ref` whose object is gone, and by calling an empty `Callback`.
class NullReference : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

namespace detail {

/// `where` is the signature of the failing accessor, which names the type that was missing.
[[noreturn]] void ThrowNullReference(const char* where);

} // namespace detail
} // namespace base

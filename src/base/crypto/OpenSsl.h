#pragma once

#include "base/crypto/CryptoError.h"

#include <memory>

// Plumbing for the source files of this folder.
namespace base::detail {

template <auto Free>
struct FreeWith
{
    template <class T>
    void operator()(T* object) const
    {
        Free(object);
    }
};

template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

/// Throws the error of a failed call: out of line, so that the checks around every call stay small.
[[noreturn]] void Fail(const char* action);

inline void Require(bool succeeded, const char* action)
{
    if (!succeeded) [[unlikely]] {
        Fail(action);
    }
}

} // namespace base::detail

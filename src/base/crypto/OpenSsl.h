#pragma once

#include "base/crypto/CryptoError.h"

#include <openssl/err.h>

#include <memory>
#include <string>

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

inline void Require(bool succeeded, const char* action)
{
    if (!succeeded) {
        // Errors left in the thread's queue would confuse its next TLS call.
        ERR_clear_error();
        throw CryptoError(std::string("Could not ") + action + ".");
    }
}

} // namespace base::detail

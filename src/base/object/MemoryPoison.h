#pragma once

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q7_ADDRESS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(Q7_ADDRESS_SANITIZED)
#define Q7_ADDRESS_SANITIZED 1
#endif
#ifdef Q7_ADDRESS_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

namespace base {

/// Whether this build runs under the address sanitizer.
#ifdef Q7_ADDRESS_SANITIZED
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

/// Marks memory that a pool keeps but no object uses, where the address sanitizer watches, so that a use of it after
/// its object ended is still reported although the memory was never given back. Elsewhere it does nothing. Any thread.
inline void PoisonMemory(const void* memory, std::size_t size) noexcept
{
#ifdef Q7_ADDRESS_SANITIZED
    ASAN_POISON_MEMORY_REGION(memory, size);
#else
    static_cast<void>(memory);
    static_cast<void>(size);
#endif
}

/// Makes memory that `PoisonMemory` marked usable again, before a pool hands it to a new object.
inline void UnpoisonMemory(const void* memory, std::size_t size) noexcept
{
#ifdef Q7_ADDRESS_SANITIZED
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#else
    static_cast<void>(memory);
    static_cast<void>(size);
#endif
}

} // namespace base

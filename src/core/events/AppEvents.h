#pragma once

#include <cstdint>

// Raised by the application root.
namespace QEL {

struct TEventApplicationQuit
{};

struct TEventApplicationResume
{
    int64_t SinceLastAppPause = 0; ///< Milliseconds.
};

} // namespace QEL

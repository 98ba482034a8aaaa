#pragma once

// Requests to the mask that keeps taps from the screen.
namespace QEL {

struct TEventWndShowGlobalMask
{};

/// Also raised when the application is paused.
struct TEventWndHideGlobalMask
{};

} // namespace QEL

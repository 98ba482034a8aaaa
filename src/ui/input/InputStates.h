#pragma once

namespace QEL {

enum class KeyState
{
    None = 0,
    Down = 1,
    Press = 2,
    Up = 3,
};

enum class MouseButtonState
{
    None = 0,
    Down = 1,
    /// Held, and not moving.
    Stationary = 2,
    /// Held, and moving.
    Press = 3,
    Up = 4,
};

enum class MouseButton
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

} // namespace QEL

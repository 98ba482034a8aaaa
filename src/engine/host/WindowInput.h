#pragma once

#include "base/math/Vector2.h"
#include "engine/Fwd.h"

#include <array>
#include <cstdint>
#include <optional>

union SDL_Event;

namespace engine {

/// Passes the window's mouse, finger and key events on to InputQueue. Main thread only.
class WindowInput
{
public:
    void Handle(const SDL_Event& event);
    /// On a dense display the window reports positions in larger units than it is drawn in.
    void SetPixelsPerPoint(float scale) { m_PixelsPerPoint = scale; }

private:
    Vector2 ToScreen(int x, int y) const;
    void HandleMouseButton(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);

    float m_PixelsPerPoint = 1;
    /// The system's id of each finger that is down; the place in the array is the id that the game sees.
    std::array<std::optional<std::int64_t>, 10> m_Fingers;
};

} // namespace engine

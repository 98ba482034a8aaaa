#pragma once

namespace engine {

/// Distances inwards from the four edges of a rectangle.
struct Insets
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    /// On the side where layout starts: the left for axis 0, the top for axis 1.
    float Leading(int axis) const { return axis == 0 ? Left : Top; }
    float Total(int axis) const { return axis == 0 ? Left + Right : Top + Bottom; }

    bool operator==(const Insets&) const = default;
};

} // namespace engine

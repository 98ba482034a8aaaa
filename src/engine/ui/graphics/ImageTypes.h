#pragma once

namespace engine {

enum class ImageType
{
    Simple,
    /// The sprite's border keeps its size and the centre stretches.
    Sliced,
    /// The sprite's border keeps its size and the centre repeats.
    Tiled,
    /// Only a part of the sprite shows, as in a progress bar.
    Filled,
};

/// How a filled image grows, and what its fill origin counts.
enum class FillMethod
{
    /// From the left (0) or the right (1).
    Horizontal,
    /// From the bottom (0) or the top (1).
    Vertical,
    /// Around a corner: bottom left (0), top left (1), top right (2), bottom right (3).
    Radial90,
    /// Around the middle of an edge: bottom (0), left (1), top (2), right (3).
    Radial180,
    /// Around the centre, starting at the bottom (0), right (1), top (2) or left (3).
    Radial360,
};

struct ImageFill
{
    FillMethod Method = FillMethod::Radial360;
    int Origin = 0;
    bool Clockwise = true;
    float Amount = 1;
};

} // namespace engine

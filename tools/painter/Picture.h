#pragma once

#include "base/math/Color.h"

#include <cstddef>
#include <vector>

namespace painter {

using base::Color;
using base::Color32;

/// Pixels with straight alpha, bottom row first.
struct Picture
{
    Picture() = default;
    Picture(int width, int height);

    Color32& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    const Color32& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }

    /// Copies another picture in, and repeats its outermost pixels `bleed` times so that filtering at its edge does
    /// not pick up a neighbour.
    void Place(const Picture& other, int left, int bottom, int bleed);
    /// Gives transparent pixels the colour of a visible neighbour; filtering would blend in black otherwise.
    void SpreadColors();

    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;
};

} // namespace painter

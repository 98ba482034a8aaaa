/*
 * Prepares pixels for filtered sampling: Place extends a picture's border while copying it, and
 * SpreadColors scans the picture in place, changing colours but not alpha.
 */
#include "painter/Picture.h"

#include <algorithm>

namespace painter {

namespace {

Color32 MostOpaqueAround(const Picture& picture, int centerX, int centerY)
{
    Color32 best;
    for (int y = std::max(centerY - 1, 0); y <= std::min(centerY + 1, picture.Height - 1); ++y) {
        for (int x = std::max(centerX - 1, 0); x <= std::min(centerX + 1, picture.Width - 1); ++x) {
            if (picture.At(x, y).a > best.a) {
                best = picture.At(x, y);
            }
        }
    }
    return best;
}

} // namespace

Picture::Picture(int width, int height) : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height)
{}

void Picture::Place(const Picture& other, int left, int bottom, int bleed)
{
    for (int y = -bleed; y < other.Height + bleed; ++y) {
        for (int x = -bleed; x < other.Width + bleed; ++x) {
            // Clamping repeats the border: x = -2 reads column 0. The target must have `bleed`
            // pixels to spare on each side, since At checks no bounds.
            At(left + x, bottom + y) = other.At(std::clamp(x, 0, other.Width - 1), std::clamp(y, 0, other.Height - 1));
        }
    }
}

void Picture::SpreadColors()
{
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (At(x, y).a == 0) {
                const Color32 neighbour = MostOpaqueAround(*this, x, y);
                // Alpha stays 0, so later pixels do not take this one for visible, and colour
                // spreads by one pixel only.
                At(x, y) = {neighbour.r, neighbour.g, neighbour.b, 0};
            }
        }
    }
}

} // namespace painter

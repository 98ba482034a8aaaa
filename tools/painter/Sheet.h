#pragma once

#include "base/math/Rect.h"
#include "painter/Picture.h"

#include <optional>
#include <vector>

namespace painter {

/// Many pictures in one.
struct Sheet
{
    static constexpr int kMaxSide = 4096;

    Picture Pixels;
    std::vector<base::Rect> Areas; ///< Where each picture went, in the order in which they were given.
};

/// None when the pictures do not fit on the largest sheet.
std::optional<Sheet> PackSheet(const std::vector<Picture>& pictures);

} // namespace painter

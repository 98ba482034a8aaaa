#pragma once

#include "painter/Layer.h"
#include "painter/Picture.h"

#include <vector>

namespace painter {

/// Paints the layers over each other, the first at the back, with smooth edges.
Picture Paint(int width, int height, const std::vector<Layer>& layers);

} // namespace painter

#pragma once

#include "painter/Layer.h"

namespace painter {

/// How far a point lies outside a layer's outline; negative inside. The point is relative to the middle of the box.
float SignedDistance(const Layer& layer, Vector2 point);

} // namespace painter

#pragma once

#include "baker/source/Source.h"
#include "painter/Layer.h"

namespace baker {

/// One layer of a picture of the given size.
painter::Layer ReadLayer(const Source& description, Vector2 pictureSize);

} // namespace baker

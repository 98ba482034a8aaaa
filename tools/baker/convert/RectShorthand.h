#pragma once

#include "baker/source/Source.h"
#include "engine/reflect/Data.h"

namespace baker {

/// Whether the node has `anchor`, `size`, `margin` or `pivot`.
bool HasRectKeys(const Source& node);

/// The fields of the `RectTransform` that those keys and `pos` describe.
Data RectFields(const Source& node);

} // namespace baker

#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/Fwd.h"

namespace engine {

/// One corner of a graphic's mesh, in the space of the graphic's node.
struct UiVertex
{
    Vector3 Position;
    Color32 Color{255, 255, 255, 255};
    Vector2 Uv;
};

} // namespace engine

#pragma once

#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A rectangle in the xy plane that faces -z, with the uv box (min u, min v, max u, max v) across it.
Ptr<Mesh> MakeQuad(Vector2 min = {-0.5f, -0.5f}, Vector2 max = {0.5f, 0.5f}, const Vector4& uv = {0, 0, 1, 1});

} // namespace engine

#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "core/Fwd.h"

#include <array>

namespace engine {
class UiVertexBuffer;
}

// The untextured shapes that charts are made of.

namespace QEL::UI {

/// `uv` gives the corners' texture coordinates, in the corners' order.
void AddFlatQuad(UiVertexBuffer& buffer, const std::array<Vector2, 4>& corners, Color32 color,
                 const std::array<Vector2, 4>& uv = {});
void AddFlatTriangle(UiVertexBuffer& buffer, const std::array<Vector2, 3>& corners, Color32 color);
/// A band that is centred on the line.
void AddFlatLine(UiVertexBuffer& buffer, Vector2 start, Vector2 end, float width, Color32 color,
                 const std::array<Vector2, 4>& uv = {});

} // namespace QEL::UI

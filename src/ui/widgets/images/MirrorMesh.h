#pragma once

#include "core/Fwd.h"
#include "engine/ui/graphics/ImageMesh.h"

#include <array>

namespace QEL::UI {

/// Whether the picture is mirrored along x, and along y.
using MirroredAxes = std::array<bool, 2>;

/// The halves share the vertices on the mirror lines, so that no seam can open.
void AddSimpleMirror(UiVertexBuffer& buffer, const ImageShape& shape, MirroredAxes axes);
/// The low border is repeated, flipped, at the far edge. Without a border it is a simple mirror.
void AddSlicedMirror(UiVertexBuffer& buffer, const ImageShape& shape, MirroredAxes axes);
/// Every other tile is flipped; borders never are. Tiles grow where there would be too many for one mesh.
void AddTiledMirror(UiVertexBuffer& buffer, const ImageShape& shape, MirroredAxes axes);

} // namespace QEL::UI

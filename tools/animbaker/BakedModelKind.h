#pragma once

#include "baker/AssetKind.h"

namespace animbaker {

/// The kind `baked`: a model whose clips are sampled into frame data for the baked players.
///
///     baked Crab:
///       Model: CrabModel          # a template whose parts are shapes
///       Controller: CrabMoves     # an AnimatorController over clips that move the parts
///       Player: Frames            # Frames (the default), Vertex or Clock
///       FPS: 30
///       Blending: true            # blend transitions (Frames and Vertex)
///       Bones: [Claw]             # parts below the root that stay driven on the CPU, with what hangs below them
///
/// The parts' meshes become one mesh whose vertices the shader places from a float texture: per frame a row, per
/// vertex its position (packed into the bounds of all frames) and its normal.
baker::AssetKind BakedModelKind();

} // namespace animbaker

#pragma once

#include "base/math/Matrix4x4.h"
#include "base/math/Rect.h"
#include "engine/Fwd.h"

#include <optional>
#include <span>

namespace engine {

class Material;
class Mesh;
class ShaderValues;
class Texture;
struct CanvasBatch;

/// One pass of one material over one sub-mesh. It owns nothing, and must not outlive the frame.
struct DrawCall
{
    const Mesh* Geometry = nullptr;
    int SubMesh = 0;
    const Material* Surface = nullptr;
    /// An index into the passes of the material's shader.
    int Pass = 0;
    Matrix4x4 MeshToWorld;
    /// When there are any, they take the place of MeshToWorld.
    std::span<const Matrix4x4> Instances;
    const ShaderValues* Block = nullptr;
    Texture* MainTexture = nullptr;
    /// The source of the mask and clip state, for a draw of the UI.
    const CanvasBatch* Batch = nullptr;
    /// Neither tests nor writes depth, so that it stands over all that was drawn before it.
    bool IgnoresDepth = false;
    /// Pixels of the target outside this rectangle, bottom left first, are left as they are.
    std::optional<Rect> Scissor;
};

} // namespace engine

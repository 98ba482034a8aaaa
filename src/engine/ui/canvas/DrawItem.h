#pragma once

#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Rect.h"
#include "engine/Fwd.h"
#include "engine/render/RenderState.h"

#include <cstdint>
#include <optional>

namespace engine {

class Material;
class Texture;
class UiVertexBuffer;

/// What two meshes must share to go into one draw call.
struct DrawState
{
    Material* ItemMaterial = nullptr;
    Texture* MainTexture = nullptr;
    StencilState Stencil;
    bool ColorWrite = true;
    bool AlphaClip = false;

    bool operator==(const DrawState&) const = default;
};

/// One mesh of a canvas with everything that decides its pixels: equal items draw the same. The pointers hold for the
/// frame in which the item was collected; after that it serves only for comparing.
struct DrawItem
{
    const UiVertexBuffer* Geometry = nullptr;
    std::uint64_t MeshVersion = 0;
    DrawState State;
    Matrix4x4 ToCanvas;
    Color Tint;
    /// In the space of the canvas.
    std::optional<Rect> Clip;

    bool operator==(const DrawItem&) const = default;
};

} // namespace engine

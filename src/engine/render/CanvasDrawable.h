#pragma once

#include "base/math/Matrix4x4.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/Fwd.h"
#include "engine/render/RenderState.h"

#include <span>

namespace engine {

class Camera;
class Material;
class Mesh;
class Texture;

/// One draw call of a canvas. Its vertices are in the space of CanvasPlacement::LocalToWorld.
struct CanvasBatch
{
    Ptr<Mesh> Geometry;
    int SubMesh = 0;
    /// Empty for the default UI material.
    Ptr<Material> BatchMaterial;
    /// Takes the place of the material's "_MainTex" unless empty.
    Ptr<Texture> MainTexture;
    /// When disabled, the material's own stencil settings hold.
    StencilState Stencil;
    /// False for a mask that only writes the stencil.
    bool ColorWrite = true;
    /// Discards transparent pixels, so that a mask has the shape of its picture.
    bool AlphaClip = false;
};

/// Where, and in which order, a canvas is drawn.
struct CanvasPlacement
{
    /// Drawn after every camera, with world x and y taken as screen pixels.
    bool Overlay = false;
    /// The one camera that shows it. When empty, every camera that sees the layer does.
    Ref<Camera> OnlyCamera;
    int Layer = 0;
    /// Shared with the renderers. Ties are drawn far to near, then by Sequence, then in order of registration.
    int SortingOrder = 0;
    int Sequence = 0;
    Matrix4x4 LocalToWorld;
    /// Drawn over whatever its camera drew before it, whatever their depths.
    bool OverScene = false;
};

/// A run of UI batches that is sorted as one among the renderers: a root canvas, or a nested one with an order of its
/// own. It is drawn while registered. Main thread only.
class CanvasDrawable
{
public:
    virtual CanvasPlacement Placement() const = 0;
    /// In drawing order. Asked only in frames that are drawn, once for each camera that shows the canvas.
    virtual std::span<const CanvasBatch> Batches() = 0;
    /// Whether an opaque graphic of the canvas fills the whole screen, so that nothing drawn before it shows. Asked
    /// only in frames that are drawn, before the cameras draw.
    virtual bool CoversScreen() = 0;

protected:
    CanvasDrawable() = default;
    /// Unregisters.
    ~CanvasDrawable();

    /// Both are harmless twice.
    void RegisterDrawable();
    void UnregisterDrawable();

private:
    bool m_Registered = false;
};

} // namespace engine

#pragma once

#include "base/math/Vector3.h"
#include "engine/render/DrawCall.h"
#include "engine/render/RenderState.h"

#include <compare>
#include <vector>

namespace engine {

class Camera;
class CanvasDrawable;
class Renderer;
struct CanvasPlacement;
struct InstancedDraw;

/// What one camera, or the overlay, draws in one frame, in order. Opaque things come first, near to far; the rest
/// follows by sorting order, then queue, then far to near. Needs no GL context. Main thread only.
class DrawList
{
public:
    static std::vector<DrawCall> ForCamera(const Camera& camera);
    static std::vector<DrawCall> ForOverlay();
    /// Whether a canvas that the camera, or the overlay, shows fills the screen with an opaque graphic.
    static bool CoversScreen(const Camera& camera);
    static bool OverlayCoversScreen();

private:
    struct SortKey
    {
        bool Transparent = false;
        int SortingOrder = 0;
        int Queue = 0;
        /// Rises in drawing order: the distance when opaque, else its negative.
        float Depth = 0;
        int Sequence = 0;

        auto operator<=>(const SortKey&) const = default;
    };

    struct Item
    {
        SortKey Key;
        DrawCall Call;
    };

    void AddRenderer(Renderer& renderer, const Camera& camera, float distance);
    void AddInstances(const InstancedDraw& draw, float distance);
    void AddCanvas(CanvasDrawable& canvas, const CanvasPlacement& placement, float distance);
    void AddPasses(DrawCall call, int sortingOrder, float distance, int sequence,
                   ShadowCastingMode shadows = ShadowCastingMode::On);
    std::vector<DrawCall> Sorted();

    std::vector<Item> m_Items;
};

} // namespace engine

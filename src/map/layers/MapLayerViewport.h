#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// An outer and an inner rectangle around an object layer's view. While the view stays inside the outer one and
/// still holds the inner one, the layer keeps the objects it has; otherwise both move to the view and the layer
/// works out its objects again. Main thread.
class MapLayerViewport
{
public:
    /// Outer and inner are the viewport grown and shrunk by the offset on every side, not clamped.
    MapLayerViewport(const Rect& viewport, Vector2 offset, Vector2 minSize, Vector2 maxSize);
    MapLayerViewport(const MapLayerViewport&) = delete;
    MapLayerViewport& operator=(const MapLayerViewport&) = delete;
    ~MapLayerViewport();

    /// True when the objects must be worked out again; `passOutline` when the view left the outer rectangle.
    bool Update(const Rect& newViewport, bool& passOutline);
    void OnDestroy();

    /// A size clamped into the limits, per axis.
    Vector2 CalculateOuterViewportSize(Vector2 newSize) const;
    Vector2 CalculateInnerViewportSize(Vector2 newSize) const;

    const Rect& outerViewport() const { return mOuterViewport; }
    const Rect& innerViewport() const { return mInnerViewport; }
    const Rect& lastOuterViewport() const { return mLastOuterViewport; }

private:
    void UpdateOuterViewport(const Rect& requested);
    void UpdateInnerViewport(const Rect& requested);
    Vector2 ClampSize(Vector2 size) const;
    void DrawDebug(int child, const Rect& rect) const;

    Rect mOuterViewport;
    Rect mInnerViewport;
    Rect mLastOuterViewport;
    Rect mLastInnerViewport;
    Vector2 mMinSize;
    Vector2 mMaxSize;
    Vector2 mOffset;
    Ref<Node> mDebugObject;
};

} // namespace QEL::Map

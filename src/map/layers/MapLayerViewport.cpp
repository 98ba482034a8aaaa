/*
 * Decides when a moving or zooming view has changed enough for a layer to work out its objects
 * again. Update tests the view against the outer and inner rectangles; if either test fails, both
 * are rebuilt around the view's centre with their sizes clamped. The rectangles they replace are
 * kept, so a caller can compare the old outer area with the new one after Update.
 */
#include "map/layers/MapLayerViewport.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace QEL::Map {
namespace {

bool Inside(const Rect& inner, const Rect& outer)
{
    // Touching edges count as inside, so a view equal to the outer rectangle has not left it.
    return inner.XMin() >= outer.XMin() && inner.XMax() <= outer.XMax() && inner.YMin() >= outer.YMin() &&
           inner.YMax() <= outer.YMax();
}

Rect Centred(Vector2 centre, Vector2 size)
{
    // Turns a centre into the lower corner a Rect starts from: centre (50, 50) and size (120, 120)
    // start at (-10, -10).
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

Vector2 CentreOf(const Rect& rect)
{
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

} // namespace

MapLayerViewport::MapLayerViewport(const Rect& viewport, Vector2 offset, Vector2 minSize, Vector2 maxSize)
    : mOuterViewport(viewport.XMin() - offset.x, viewport.YMin() - offset.y, viewport.width + 2 * offset.x,
                     viewport.height + 2 * offset.y),
      mInnerViewport(viewport.XMin() + offset.x, viewport.YMin() + offset.y, viewport.width - 2 * offset.x,
                     viewport.height - 2 * offset.y),
      mLastOuterViewport(mOuterViewport),
      mLastInnerViewport(mInnerViewport),
      mMinSize(minSize),
      mMaxSize(maxSize),
      mOffset(offset)
{}

MapLayerViewport::~MapLayerViewport() = default;

void MapLayerViewport::OnDestroy()
{
    if (mDebugObject) {
        DestroyImmediate(mDebugObject);
    }
    mDebugObject = nullptr;
}

bool MapLayerViewport::Update(const Rect& newViewport, bool& passOutline)
{
    passOutline = false;
    const Vector2 centre = CentreOf(newViewport);
    const Vector2 size(newViewport.width, newViewport.height);
    if (Inside(newViewport, mOuterViewport)) {
        // Still inside the outer rectangle, so this fails when the view has become too small to
        // hold the inner one, as after zooming in. passOutline stays false in that case.
        if (Inside(mInnerViewport, newViewport)) {
            return false;
        }
        UpdateInnerViewport(Centred(centre, size - mOffset));
        // The offset is added to the whole size, half of it on each side, unlike in the
        // constructor. A view 100 wide with offset 20 gets an outer width of 120 and an inner
        // width of 80 here, but 140 and 60 at construction.
        UpdateOuterViewport(Centred(centre, size + mOffset));
        return true;
    }
    UpdateOuterViewport(Centred(centre, size + mOffset));
    UpdateInnerViewport(Centred(centre, size - mOffset));
    passOutline = true;
    return true;
}

Vector2 MapLayerViewport::ClampSize(Vector2 size) const
{
    // The minimum wins over a maximum below it, as the limits are checked one after the other.
    float width = size.x;
    float height = size.y;
    if (width > mMaxSize.x) {
        width = mMaxSize.x;
    }
    if (width < mMinSize.x) {
        width = mMinSize.x;
    }
    if (height > mMaxSize.y) {
        height = mMaxSize.y;
    }
    if (height < mMinSize.y) {
        height = mMinSize.y;
    }
    return {width, height};
}

Vector2 MapLayerViewport::CalculateOuterViewportSize(Vector2 newSize) const
{
    return ClampSize(newSize);
}

Vector2 MapLayerViewport::CalculateInnerViewportSize(Vector2 newSize) const
{
    return ClampSize(newSize);
}

void MapLayerViewport::UpdateOuterViewport(const Rect& requested)
{
    // Must be saved before the next line overwrites it.
    mLastOuterViewport = mOuterViewport;
    mOuterViewport = Centred(CentreOf(requested), CalculateOuterViewportSize({requested.width, requested.height}));
    DrawDebug(0, mOuterViewport);
}

void MapLayerViewport::UpdateInnerViewport(const Rect& requested)
{
    mLastInnerViewport = mInnerViewport;
    mInnerViewport = Centred(CentreOf(requested), CalculateInnerViewportSize({requested.width, requested.height}));
    DrawDebug(1, mInnerViewport);
}

void MapLayerViewport::DrawDebug(int child, const Rect& rect) const
{
    // Child 0 stands for the outer rectangle and child 1 for the inner one. The rectangle's y
    // becomes the world's z.
    if (!mDebugObject || mDebugObject->ChildCount() <= child) {
        return;
    }
    const Ref<Node> box = mDebugObject->GetChild(child);
    const Vector2 centre = CentreOf(rect);
    box->SetPosition({centre.x, 0, centre.y});
    box->SetLocalScale({rect.width, 1, rect.height});
}

} // namespace QEL::Map

/*
 * Turns the camera height into a scale or a position by interpolating in tables of ascending
 * height. The three components share one lookup and differ in what drives them: LodScaler keeps a
 * static list of its active instances and is updated through calls, LodOffset registers for zoom
 * changes, and UILodOffset checks the height in its Update.
 */
#include "map/lod/LodOffsets.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "map/camera/MapCameraMgr.h"
#include "map/frontend/MapMgr.h"

#include <algorithm>

namespace QEL::LOD {
namespace {

/// The value of a table of (height, value) at a height: the first value up to the first height, the last above the
/// last, and along the straight line between the two entries around it.
template <class Value, class Entry, class Height, class Get>
Value Along(const std::vector<Entry>& table, float h, Value none, Height heightOf, Get valueOf)
{
    // The neutral value comes from the caller: scale 1 for LodScaler, a zero offset for the other
    // two.
    if (table.empty()) {
        return none;
    }
    for (size_t k = 0; k < table.size(); ++k) {
        // The search stops at the first entry that is not below h, which is why the table must
        // ascend.
        if (h > heightOf(table[k])) {
            continue;
        }
        if (k == 0) {
            return valueOf(table[0]);
        }
        const float h0 = heightOf(table[k - 1]);
        const float h1 = heightOf(table[k]);
        // For entries (10, 1) and (20, 3), a height of 15 gives t = 0.5 and the value 2.
        const float t = h1 != h0 ? (h - h0) / (h1 - h0) : 1.0f;
        return valueOf(table[k - 1]) + (valueOf(table[k]) - valueOf(table[k - 1])) * t;
    }
    return valueOf(table.back());
}

} // namespace

// ---- LodScaler

void LodScaler::RegisterType()
{
    Reflect<LodScaler, Component>("LodScaler").Field("unitScaleInfo", &LodScaler::unitScaleInfo);
}

void LodScaler::SetScaleFactor(float factor)
{
    if (factor != m_ScaleFactor) {
        m_ScaleFactor = factor;
        UpdateScale();
    }
}

float LodScaler::GetScale(float height) const
{
    return Along(unitScaleInfo, height, 1.0f, [](Vector2 e) { return e.x; }, [](Vector2 e) { return e.y; });
}

void LodScaler::UpdateScale()
{
    const float s = GetScale(Map::MapCameraMgr::currentCameraHeight()) * m_ScaleFactor;
    GetNode()->SetLocalScale({s, s, s});
}

void LodScaler::OnEnable()
{
    // Before the map is loaded the instance is only listed, and its scale is left for a later
    // UpdateScale.
    if (Map::MapMgr::IsLoaded()) {
        UpdateScale();
    }
    const Ref<LodScaler> self(this);
    // OnLodActiveChange also calls this method, so the instance may already be listed.
    if (std::find(m_Instances.begin(), m_Instances.end(), self) == m_Instances.end()) {
        m_Instances.push_back(self);
    }
}

void LodScaler::Leave()
{
    // Disabling, destruction and a group's switch-off can each lead here; erasing an instance that
    // has already left does nothing.
    std::erase(m_Instances, Ref<LodScaler>(this));
}

void LodScaler::OnLodActiveChange(bool active, bool /*sync*/)
{
    if (active) {
        OnEnable();
    } else {
        Leave();
    }
}

// ---- LodOffset

void LodOffset::RegisterType()
{
    Reflect<Offset>("LodOffset.Offset").Field("height", &Offset::height).Field("offset", &Offset::offset);
    Reflect<LodOffset, Component>("LodOffset").Field("offsets", &LodOffset::offsets);
}

void LodOffset::OnEnable()
{
    Map::MapZoomChangeRegistry::Register(this);
}

void LodOffset::OnDisable()
{
    Map::MapZoomChangeRegistry::Unregister(this);
}

Vector3 LodOffset::CalculateOffset(float cameraHeight) const
{
    return Along(
        offsets, cameraHeight, Vector3(), [](const Offset& e) { return e.height; },
        [](const Offset& e) { return e.offset; });
}

void LodOffset::UpdateOffset()
{
    // The offset replaces the node's local position and is not added to it.
    GetNode()->SetLocalPosition(CalculateOffset(Map::MapCameraMgr::currentCameraHeight()));
}

// ---- UILodOffset

void UILodOffset::RegisterType()
{
    Reflect<UIOffset>("UILodOffset.UIOffset").Field("height", &UIOffset::height).Field("offset", &UIOffset::offset);
    Reflect<UILodOffset, Component>("UILodOffset").Field("offsets", &UILodOffset::offsets);
}

void UILodOffset::OnAttached()
{
    m_RectTransform = GetNode()->GetComponent<RectTransform>();
}

void UILodOffset::OnEnable()
{
    if (Map::MapMgr::IsLoaded()) {
        UpdateOffset();
    }
}

Vector2 UILodOffset::CalculateOffset(float cameraHeight) const
{
    return Along(
        offsets, cameraHeight, Vector2(), [](const UIOffset& e) { return e.height; },
        [](const UIOffset& e) { return e.offset; });
}

void UILodOffset::UpdateOffset()
{
    const float h = Map::MapCameraMgr::currentCameraHeight();
    // The stored height starts at -1, so the first real height passes. An edit to the table shows
    // only once the height changes.
    if (h == curCameraHeight) {
        return;
    }
    curCameraHeight = h;
    if (m_RectTransform) {
        m_RectTransform->SetAnchoredPosition(CalculateOffset(h));
    }
}

} // namespace QEL::LOD

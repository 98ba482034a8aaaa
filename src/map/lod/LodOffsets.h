#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/frontend/MapChangeRegistries.h"
#include "map/lod/LodGroup.h"

#include <vector>

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL::LOD {

/// Rescales an object by the camera height along a table of (height, scale), times its own factor. A detail-level
/// group switches it like its part. Main thread.
class LodScaler final : public LodActiveChangeHandler
{
public:
    static void RegisterType();

    void SetScaleFactor(float factor);
    void UpdateScale();
    /// Along the table: the first entry below its height, the last above the last, a straight line between.
    float GetScale(float height) const;
    void OnLodActiveChange(bool active, bool sync) override;
    static const std::vector<Ref<LodScaler>>& instances() { return m_Instances; }

    /// x the camera height, y the scale; in ascending height.
    std::vector<Vector2> unitScaleInfo;

protected:
    void OnEnable() override;
    void OnDisable() override { Leave(); }
    void OnDestroy() override { Leave(); }

private:
    void Leave();

    float m_ScaleFactor = 1;
    static inline std::vector<Ref<LodScaler>> m_Instances;
};

/// Shifts an object by the camera height along a table of offsets, at each change of the map's zoom. Main thread.
class LodOffset final : public Component, public Map::IMapZoomChangeHandler
{
public:
    struct Offset
    {
        float height = 0;
        Vector3 offset;
    };

    static void RegisterType();

    void OnZoomChanged(float /*zoom*/) override { UpdateOffset(); }
    void UpdateOffset();
    Vector3 CalculateOffset(float cameraHeight) const;

    std::vector<Offset> offsets;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Shifts a UI element by the camera height along a table of offsets, each frame that the height changed. Main
/// thread.
class UILodOffset final : public Component
{
public:
    struct UIOffset
    {
        float height = 0;
        Vector2 offset;
    };

    static void RegisterType();

    void UpdateOffset();
    Vector2 CalculateOffset(float cameraHeight) const;

    std::vector<UIOffset> offsets;

protected:
    void OnAttached() override;
    void OnEnable() override;

private:
    void Update() override { UpdateOffset(); }

    Ref<RectTransform> m_RectTransform;
    float curCameraHeight = -1;
};

} // namespace QEL::LOD

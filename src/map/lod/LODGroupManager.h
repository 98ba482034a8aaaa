#pragma once

#include "core/singleton/Singleton.h"
#include "map/Fwd.h"
#include "map/frontend/MapChangeRegistries.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::LOD {

using namespace engine;

class LodGroup;

enum class ZoomType
{
    Up = 0,
    Down = 1,
};

/// What the detail-level groups read of the camera that decides the level.
class ILODCameraProvider
{
public:
    virtual ~ILODCameraProvider() = default;

    virtual Ref<Camera> LODCamera() const = 0;
    virtual int32_t LOD() const = 0;
    virtual float Zoom() const = 0;
    virtual float Height() const = 0;
    /// Zoom units a second at the last change.
    virtual float ZoomSpeed() const = 0;
    virtual LOD::ZoomType ZoomType() const = 0;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
};

/// The map camera as the groups' provider: its level, zoom and height, and how fast and which way the zoom changed
/// last. Main thread.
class MapCameraProvider final : public ILODCameraProvider, public Map::IMapZoomChangeHandler
{
public:
    Ref<Camera> LODCamera() const override;
    int32_t LOD() const override;
    float Zoom() const override;
    float Height() const override;
    float ZoomSpeed() const override { return m_ZoomSpeed; }
    void SetZoomSpeed(float speed) { m_ZoomSpeed = speed; }
    LOD::ZoomType ZoomType() const override { return m_ZoomType; }
    void SetZoomType(LOD::ZoomType type) { m_ZoomType = type; }
    void Init() override;
    void DeInit() override;
    void OnZoomChanged(float zoom) override;

private:
    float m_ZoomSpeed = 0;
    LOD::ZoomType m_ZoomType = LOD::ZoomType::Up;
    float m_LastZoom = 0;
    float m_LastZoomTime = 0;
};

/// Tells every detail-level group the map's new level, and makes the fades quicker while the player zooms fast.
/// Nothing happens before `Init`. Main thread.
class LODGroupManager final : public Singleton<LODGroupManager>, public Map::IMapLodChangeHandler
{
public:
    void Init();
    void DeInit();
    void OnLodChange(int32_t lod, float height) override;
    void AddLODGroup(const Ref<LodGroup>& group);
    void RemoveLODGroup(const Ref<LodGroup>& group);

    ILODCameraProvider* CameraProvider() const { return mCameraProvider.get(); }
    int LODFadingSpeedScaleFactor() const { return mLODFadingSpeedScaleFactor; }
    void SetLODFadingSpeedScaleFactor(int factor) { mLODFadingSpeedScaleFactor = factor; }
    static const std::vector<Ref<LodGroup>>& groupSet() { return sGroupSet; }
    /// Back to the state before `Init`, with no group, for the next test.
    void Reset();

private:
    std::unique_ptr<ILODCameraProvider> mCameraProvider;
    int mLODFadingSpeedScaleFactor = 1;
    static inline std::vector<Ref<LodGroup>> sGroupSet;
};

} // namespace QEL::LOD

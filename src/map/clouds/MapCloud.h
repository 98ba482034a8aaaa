#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace QEL::Map {

/// The ranges from which every cloud draws its timings, speed and scale; one per process. A range (x, y) is drawn
/// from uniformly, both ends included. Main thread.
class MapCloudConf final : public Component
{
public:
    static void RegisterType();
    /// The configuration in the scene, or none.
    static Ref<MapCloudConf> I();

    void Awake() override;
    void OnDestroy() override;

    static bool CloudEnable();
    /// Shows or hides the configuration's node, and with it the clouds below it.
    void SetCloudEnable(bool enable);

    // What the emitter reads.
    std::string CloudName;
    float CurrentZoom = 0;
    Vector2 CloudZoomRange{1, 4};
    float ThroughFactor = 0.2f;
    Vector2 CreateTimeDelta{3, 8};
    Vector2 CreateDistanceRange{20, 40};

    // What each cloud reads.
    Vector2 MoveSpeedRandom{0.5f, 10};
    Vector2 FadeIn{2, 3};
    Vector2 DurationTimeRandom{2, 6};
    Vector2 FadeOut{2, 3};
    Vector2 FadeInScale{0.5f, 0.8f};
    Vector2 FadeInScaleTime{5, 7};
};

/// A cloud that drifts over the map in front of the camera: it scales up and fades in, holds, and fades out while it
/// moves along x, and switches its node off when its time is over, when it leaves the camera's view or when the zoom
/// moves away from the zoom at which it was born. An emitter places it, gives it the configuration and the zoom, and
/// reuses it once `IsEnded`. Main thread.
class MapCloud final : public Component
{
public:
    static constexpr float mForceFadeOutZoomDelta = 0.2f;
    static void RegisterType();

    void SetMapCloudConf(const Ref<MapCloudConf>& conf) { mConf = conf; }
    void SetZoom(float zoom);
    void FadeOut() { mLiveTime = mFD; }

    void Start() override;
    void Update() override;

    bool mAutoScreenScale = true;
    std::vector<Ptr<Sprite>> SpriteList;
    float StartZoom = 0;
    bool IsEnded = false;

    float liveTime() const { return mLiveTime; }
    float fadeOutStart() const { return mFD; }
    float fadeOutEnd() const { return mFDF; }

private:
    void DoEnd();
    void FitToScreen();
    bool RangeJudg(Vector3 pos) const;
    void ScaleStep();
    void FadeInStep();
    void FadeOutStep(float timeStep);

    float mCurrentZoom = 0;
    float mLiveTime = 0;
    float mFD = 0;
    float mFDF = 0;
    Ref<SpriteRenderer> mSpriteRenderer;
    float mFadeInTimeInverse = 0;
    Vector3 mLocalScaleValue = Vector3::One;
    Vector3 mScreenScaleValue = Vector3::One;
    float mFadeInScaleTimeInverse = 0;
    float mSpeed = 1;
    float mFadeInTime = 1;
    float mFadeInScaleTime = 1;
    float mFadeOutTime = 1;
    float mFadeInScale = 1;
    Ref<MapCloudConf> mConf;
};

} // namespace QEL::Map

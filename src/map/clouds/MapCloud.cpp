/*
 * Runs drifting cloud sprites through fade-in, hold and fade-out, with their ranges taken from a
 * configuration component that is reachable through one shared instance. Start() needs mConf to be
 * set; it draws random times, speed and scale once and derives the clock marks mFD and mFDF from
 * them. Update() advances mLiveTime, moves the cloud and picks the phase by comparing the clock
 * with these marks. SetZoom() can move the clock to the start of the fade-out, and DoEnd() closes
 * the life.
 */
#include "map/clouds/MapCloud.h"

#include "base/random/Random.h"
#include "core/app/MapDef.h"
#include "core/log/D.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/frontend/MapMgr.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

Ref<MapCloudConf>& Instance()
{
    static Ref<MapCloudConf> instance;
    return instance;
}

// Static, not a field, so the switch keeps its value when a MapCloudConf is destroyed.
bool& CloudEnableState()
{
    static bool enabled = true;
    return enabled;
}

float Sample(Vector2 range)
{
    return Random::Range(range.x, range.y);
}

} // namespace

// ---- The configuration

void MapCloudConf::RegisterType()
{
    Reflect<MapCloudConf, Component>("MapCloudConf")
        .Field("CloudName", &MapCloudConf::CloudName)
        .Field("CloudZoomRange", &MapCloudConf::CloudZoomRange)
        .Field("ThroughFactor", &MapCloudConf::ThroughFactor)
        .Field("MoveSpeedRandom", &MapCloudConf::MoveSpeedRandom)
        .Field("CreateTimeDelta", &MapCloudConf::CreateTimeDelta)
        .Field("CreateDistanceRange", &MapCloudConf::CreateDistanceRange)
        .Field("FadeIn", &MapCloudConf::FadeIn)
        .Field("DurationTimeRandom", &MapCloudConf::DurationTimeRandom)
        .Field("FadeOut", &MapCloudConf::FadeOut)
        .Field("FadeInScale", &MapCloudConf::FadeInScale)
        .Field("FadeInScaleTime", &MapCloudConf::FadeInScaleTime);
}

Ref<MapCloudConf> MapCloudConf::I()
{
    return Instance();
}

void MapCloudConf::Awake()
{
    if (Instance() && Instance().Get() != this) {
        D::Error("a second MapCloudConf on {0}", GetNode()->Name);
    }
    // The newest component wins: a second one is reported but still takes over.
    Instance() = Ref<MapCloudConf>(this);
}

void MapCloudConf::OnDestroy()
{
    // Only the registered component clears the reference, so destroying a replaced one leaves its
    // successor in place.
    if (Instance().Get() == this) {
        Instance() = nullptr;
    }
}

bool MapCloudConf::CloudEnable()
{
    return CloudEnableState();
}

void MapCloudConf::SetCloudEnable(bool enable)
{
    if (enable == CloudEnableState()) {
        return;
    }
    GetNode()->SetActive(enable);
    CloudEnableState() = enable;
}

// ---- One cloud

void MapCloud::RegisterType()
{
    Reflect<MapCloud, Component>("MapCloud")
        .Field("mAutoScreenScale", &MapCloud::mAutoScreenScale)
        .Field("SpriteList", &MapCloud::SpriteList);
}

void MapCloud::SetZoom(float zoom)
{
    mCurrentZoom = zoom;
    if (std::abs(zoom - StartZoom) > mForceFadeOutZoomDelta) {
        // Moves the clock to the fade-out mark. The fade starts from the present alpha, so a cloud
        // still fading in does not jump to full first.
        mLiveTime = mFD;
    }
}

void MapCloud::Start()
{
    IsEnded = false;
    if (!mConf) {
        DoEnd();
        D::Error("没有正确的设置mapcloud 的 conf");
        return;
    }
    mLiveTime = 0;
    mFadeInTime = Sample(mConf->FadeIn);
    mFadeInScaleTime = Sample(mConf->FadeInScaleTime);
    mFadeOutTime = Sample(mConf->FadeOut);
    mFadeInScale = Sample(mConf->FadeInScale);
    const float holdTime = Sample(mConf->DurationTimeRandom);
    // The longer of the two fade-ins counts, so the hold begins when both are done. Fade-in 2,
    // scaling 3, hold 10 and fade-out 4 give mFD = 13 and mFDF = 17.
    mFD = std::max(mFadeInTime, mFadeInScaleTime) + holdTime;
    mFDF = mFD + mFadeOutTime;
    // The floor of 0.01 avoids a division by zero when the sampled time is 0.
    mFadeInTimeInverse = 1 / std::max(mFadeInTime, 0.01f);
    mSpeed = Sample(mConf->MoveSpeedRandom);

    mSpriteRenderer = GetNode()->GetComponent<SpriteRenderer>();
    D::I().Assert(bool(mSpriteRenderer), "[MapCloud] 缺少 SpriteRenderer");
    // An empty list leaves the renderer's own sprite in place.
    if (mSpriteRenderer && !SpriteList.empty()) {
        mSpriteRenderer->ShownSprite = Random::Pick(SpriteList);
        mSpriteRenderer->SortingOrder = MapDef::LAYER_SORTING_CLOUD;
    }
    if (mAutoScreenScale) {
        FitToScreen();
    }
    // Read after FitToScreen(), so that the fade-in grows towards the fitted size and not the
    // earlier one.
    mScreenScaleValue = GetNode()->LocalScale();
    mLocalScaleValue = mScreenScaleValue * mFadeInScale;
    GetNode()->SetLocalScale(mLocalScaleValue);
    mFadeInScaleTimeInverse = 1 / std::max(mFadeInScaleTime, 0.01f);
}

void MapCloud::FitToScreen()
{
    if (!mSpriteRenderer || !mSpriteRenderer->ShownSprite) {
        return;
    }
    const Ptr<MapCameras> cameras = Map::currentMap()->camera();
    const float f = cameras->fieldOfView();
    const float n = cameras->nearClipPlane();
    const Sprite& sprite = *mSpriteRenderer->ShownSprite;
    // tan(f / 2) * n * 2 is the height of the view at the near plane; f is in degrees and must be
    // converted first.
    const float s = std::tan(f * kDegreesToRadians / 2) * n * 2 * sprite.Area.height * sprite.PixelsPerUnit / 1080;
    GetNode()->SetLocalScale({s, s, s});
}

void MapCloud::Update()
{
    const float timeStep = Time::DeltaTime();
    mLiveTime += timeStep;
    // Tests the position before this frame's move.
    if (RangeJudg(GetNode()->Position())) {
        DoEnd();
    }
    GetNode()->SetPosition(GetNode()->Position() + Vector3(1, 0, 0) * (mSpeed * timeStep));
    // Scaling runs beside the alpha phases, so it carries on after a shorter fade-in has finished.
    if (mLiveTime < mFadeInScaleTime) {
        ScaleStep();
    }
    if (mLiveTime < mFadeInTime) {
        FadeInStep();
        return;
    }
    if (mLiveTime < mFD) {
        return;
    }
    if (mLiveTime < mFDF) {
        FadeOutStep(timeStep);
    } else if (mLiveTime > mFDF) {
        DoEnd();
    }
}

bool MapCloud::RangeJudg(Vector3 pos) const
{
    const Ref<Camera> camera = MapMgr::MapCamera();
    const Vector3 v = camera->WorldToViewportPoint(pos);
    // True means out of range. Viewport coordinates run from 0 to 1 across the screen, so x and y
    // may lie between -1.5 and 2.5, one and a half screens past each edge.
    return std::abs(camera->NearClipPlane - v.z) >= 100 || std::abs(0.5f - v.x) >= 2 || std::abs(0.5f - v.y) >= 2;
}

void MapCloud::ScaleStep()
{
    if (!mSpriteRenderer) {
        return;
    }
    const float t = std::clamp(mLiveTime * mFadeInScaleTimeInverse, 0.0f, 1.0f);
    // With mFadeInScale = 0.5, half of the scaling time gives 0.75 of the full size.
    GetNode()->SetLocalScale(mLocalScaleValue + (mScreenScaleValue - mLocalScaleValue) * t);
}

void MapCloud::FadeInStep()
{
    if (mSpriteRenderer) {
        mSpriteRenderer->Tint.a = std::clamp(mLiveTime * mFadeInTimeInverse, 0.0f, 1.0f);
    }
}

void MapCloud::FadeOutStep(float timeStep)
{
    if (!mSpriteRenderer) {
        return;
    }
    const float r = mFDF - mLiveTime;
    float& alpha = mSpriteRenderer->Tint.a;
    // Taking the share timeStep / r of what is left gives an even fall to 0 from whatever alpha
    // the fade began with: at alpha 1, r = 1 and steps of 0.1, it goes to 0.9, then 0.8. Close to
    // the end it is set to 0, which also avoids dividing by a tiny r.
    alpha = r > 0.01f ? alpha + (0 - alpha) * std::clamp(timeStep / r, 0.0f, 1.0f) : 0;
}

// Hides the cloud and marks it as ended, but does not destroy the node.
void MapCloud::DoEnd()
{
    GetNode()->SetActive(false);
    IsEnded = true;
}

} // namespace QEL::Map

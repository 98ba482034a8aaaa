#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <string>

namespace Q7::ScriptGame::FishingGame {

struct ICameraBehaviorData
{
    virtual ~ICameraBehaviorData() = default;
};

struct CameraBehaviorZoomData : ICameraBehaviorData
{
    float Time = 0;
    float Fov = 0;
    base::Curve Curve;
};

class ICameraBehavior : public Object
{
public:
    virtual bool IsFinish() const = 0;
    virtual void Start(const ICameraBehaviorData& data) = 0;
    virtual void Update(float dt) = 0;
};

/// Moves the field of view from where it stands to the data's along its curve. One taken over mid-way starts from the
/// field of view of that moment.
class CameraBehaviorZoom final : public ICameraBehavior
{
public:
    bool IsFinish() const override { return m_StartTime > m_Data.Time; }
    void Start(const ICameraBehaviorData& data) override;
    void Update(float dt) override;

private:
    float m_StartTime = 0;
    Ref<engine::VirtualCamera> m_Camera;
    CameraBehaviorZoomData m_Data;
    float m_StartFov = 0;
};

/// The scene's virtual camera: where it looks from, and the zoom while a throw charges. Main thread only.
class FishingGameCameraModule final : public Singleton<FishingGameCameraModule>
{
public:
    /// The node of the fishing scenes that carries their virtual camera and, under it, the spear arm.
    static constexpr const char* CameraName = "FishingCamera";

    void Init();
    void InitBehaviors();
    void DeInit();
    /// In `Play` only.
    void Update(float dt);
    void PlayZoomIn();
    void PlayZoomOut();
    void LookAt(const Ref<Node>& target) const;

    Vector3 CameraPos() const;

    Ref<engine::VirtualCamera> VirtualCamera;
    Vector3 InitForward = Vector3::Forward;
    const Ptr<ICameraBehavior>& CurBehavior() const { return m_CurBehavior; }

private:
    void Play(float time, float fov, const Curve& curve);

    Ptr<ICameraBehavior> m_CurBehavior;
    OrderedMap<std::string, Ptr<ICameraBehavior>> m_Behaviors;
    float m_InitFov = 0;
    /// What the game's camera showed before the game.
    Ref<engine::VirtualCamera> m_PreviousCamera;
};

/// Holds a virtual camera's pitch between two angles after each aim.
class CameraPitchExt final : public Component, public engine::ICameraExtension
{
public:
    static void RegisterType();
    void OnAfterAim(engine::CameraPose& pose) override;

    float MinPitch = 20;
    float MaxPitch = 30;
};

} // namespace Q7::ScriptGame::FishingGame

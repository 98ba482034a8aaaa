#pragma once

#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "core/singleton/SingletonSceneComponent.h"
#include "engine/assets/Asset.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "game/weather/WeatherUtils.h"

#include <vector>

namespace engine {
class Camera;
class Dropdown;
class Material;
class Renderer;
class VolumeProfile;
} // namespace engine

namespace Q7::ScriptGame {

/// What the volume clouds of the render pipeline are drawn with; the scene's components write it.
struct VolumeCloudSettings
{
    static VolumeCloudSettings& Current();

    Ptr<engine::Material> CloudMaterial;
    float RTScale = 0.5F;
    float Blur = 0;
    bool OpenFog = true;
};

/// The box that bounds the volume fog, from its own position and scale.
class CloudBoundBox final : public Component
{
public:
    static void RegisterType();
    void Update() override;

    bool IsShowLine = true;
    Color LineColor{0, 1, 0, 1};
    bool OpenFog = true;
};

/// The volume clouds' material and resolution, set when it is enabled.
class VolumeCloundSetting final : public Component
{
public:
    static void RegisterType();
    void OnEnable() override;

    Ptr<engine::Material> CloudMaterial;
    float RTScale = 0.5F;
    float Blur = 0;
};

/// A material that turns more transparent near the camera, on the ground plane.
class FadeWithCamera final : public Component
{
public:
    static void RegisterType();
    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// The share of the tint's alpha at a squared ground distance from the camera.
    float AlphaAt(float distanceSqr) const;

    Ptr<engine::Material> Mat;
    float MinDistanceSqr = 900;
    float MinAlpha = 0.4F;
    float MaxAlpha = 1;

private:
    Ref<engine::Camera> m_Camera;
    Color m_Color;
};

/// Tells a character's shader the height of its shadow's point.
class ShadowControl final : public Component
{
public:
    static void RegisterType();
    void Start() override;
    void Update() override;

    Ref<Node> ShadowPoint;

private:
    Ref<engine::Renderer> _roleRenderer;
};

/// The pipeline's shadow distance by the main camera's height.
class ShadowDistanceControl final : public Component
{
public:
    static void RegisterType();
    void Update() override;

    Curve distancecurve;
};

/// A baked shadow, left out where the sea is whipped by a strong wind.
class FakeAOControl final : public Component
{
public:
    static void RegisterType();
    void Start() override;
};

class DayNightCycle;

/// A scene tool: registered keys change the weather, the space bar starts an effect in the middle of the city and Z
/// ends it.
class WeatherTest final : public Component
{
public:
    static void RegisterType();
    void Update() override;

    Ref<DayNightCycle> Dnc;
    std::vector<engine::KeyCode> RegisterKeyCodes;
    std::vector<WeatherUtils::WeatherType> RegisterWeatherTypes;
    std::vector<float> RegisterWeatherFadeTime;
    WeatherUtils::EffectType T1 = WeatherUtils::EffectType::Thunder;
    float EffectY = 0;

private:
    int _currentId = 0;
};

/// A scene tool: its drop-down's values 0 and 2 switch the screen's water on, 1 and 3 off. The values also name the
/// volume clouds on (0 and 1) and off (2 and 3), which this pipeline does not draw, so those stay as they are.
class GameTest final : public Component
{
public:
    static void RegisterType();
    void Start() override;

    void OnValueChanged(int value);

    Ref<engine::Dropdown> DropDown;
    Ptr<engine::VolumeProfile> m_ScreenWater;
};

void RegisterEnvironmentTypes();

} // namespace Q7::ScriptGame

namespace QEL::Render {

/// Something that the barrel manager updates once a frame.
class IRenderUpdate
{
public:
    virtual ~IRenderUpdate() = default;
    virtual void IUpdate() = 0;
};

/// Hides the part of an object that sticks out from its parent in the direction in which the camera looks.
class BottomBarrelControl final : public Component, public IRenderUpdate
{
public:
    static void RegisterType();
    void Start() override;
    void OnDestroy() override;
    void IUpdate() override;

    /// Whether a part pointing that way from its parent is hidden from a camera looking along `forward`.
    static bool IsHidden(Vector3 selfDirection, Vector3 forward);

    Vector3 selfDirection;
    float ifiniteFloat = 99999;

private:
    Ref<engine::Renderer> renderer;
    Bounds oralBounds;
    Bounds cullBounds;
};

/// Updates every registered barrel object from one call a frame.
class BottomBarrelManager final : public SingletonSceneComponent<BottomBarrelManager>
{
public:
    static void RegisterType();
    void Update() override;

    void Register(IRenderUpdate& object);
    void Unregister(const IRenderUpdate& object);

private:
    std::vector<IRenderUpdate*> renderUpdates;
};

} // namespace QEL::Render

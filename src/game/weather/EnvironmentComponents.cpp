/*
 * Small scene components that feed rendering from the state of the scene: cloud box and cloud
 * settings, a camera-distance fade, shadow height and distance, and a renderer switched by the
 * water's wind. Two more are test aids that drive weather by keys and screen water by a dropdown.
 * The barrel controls hide themselves by viewing direction; they register with a manager in Start,
 * and its Update then calls them each frame. The manager therefore has to exist before a control
 * starts.
 */
#include "game/weather/EnvironmentComponents.h"

#include "base/math/Vector4.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Volume.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Dropdown.h"
#include "game/weather/DayNightCycle.h"
#include "water/buoyancy/HV_Buoyancy.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Q7::ScriptGame {

// One instance for the whole process, created on first use. CloudBoundBox writes its fog switch,
// VolumeCloundSetting the rest of what is set here.
VolumeCloudSettings& VolumeCloudSettings::Current()
{
    static VolumeCloudSettings settings;
    return settings;
}

void CloudBoundBox::RegisterType()
{
    Reflect<CloudBoundBox, Component>("CloudBoundBox")
        .Field("IsShowLine", &CloudBoundBox::IsShowLine)
        .Field("LineColor", &CloudBoundBox::LineColor)
        .Field("OpenFog", &CloudBoundBox::OpenFog);
}

void CloudBoundBox::Update()
{
    VolumeCloudSettings::Current().OpenFog = OpenFog;
    const Vector3 position = GetNode()->Position();
    const Vector3 half = GetNode()->LocalScale() / 2;
    // These are the same shader globals that DayNightCycle::UpdateFog sets. This component writes
    // them every frame, so its box replaces that one while both are in the scene.
    Shader::Globals().SetVector("_BoundBoxMin", Vector4(position - half, 0));
    Shader::Globals().SetVector("_BoundBoxMax", Vector4(position + half, 0));
}

void VolumeCloundSetting::RegisterType()
{
    Reflect<VolumeCloundSetting, Component>("VolumeCloundSetting")
        .Field("CloudMaterial", &VolumeCloundSetting::CloudMaterial)
        .Field("RTScale", &VolumeCloundSetting::RTScale)
        .Field("Blur", &VolumeCloundSetting::Blur);
}

void VolumeCloundSetting::OnEnable()
{
    // The values are handed over on enabling only; a field changed later takes effect at the next
    // enabling.
    VolumeCloudSettings& settings = VolumeCloudSettings::Current();
    settings.CloudMaterial = CloudMaterial;
    settings.RTScale = RTScale;
    settings.Blur = Blur;
}

void FadeWithCamera::RegisterType()
{
    Reflect<FadeWithCamera, Component>("FadeWithCamera")
        .Field("Mat", &FadeWithCamera::Mat)
        .Field("MinDistanceSqr", &FadeWithCamera::MinDistanceSqr)
        .Field("MinAlpha", &FadeWithCamera::MinAlpha)
        .Field("MaxAlpha", &FadeWithCamera::MaxAlpha);
}

void FadeWithCamera::OnEnable()
{
    m_Camera = Camera::Main();
    if (!m_Camera) {
        SetEnabled(false);
    }
}

void FadeWithCamera::Start()
{
    if (Mat) {
        // Kept as the base for Update. Scaling the material's present colour instead would
        // multiply the alpha again each frame.
        m_Color = Mat->GetColor("_TintColor");
    }
}

float FadeWithCamera::AlphaAt(float distanceSqr) const
{
    // MinAlpha holds up to MinDistanceSqr and MaxAlpha from twice that, linear in the squared
    // distance between. With 100, 0.2 and 1, a squared distance of 150 gives t = 0.5 and alpha
    // 0.6. MinDistanceSqr must be above 0, being the divisor.
    const float t = std::clamp(distanceSqr / MinDistanceSqr - 1, 0.0F, 1.0F);
    return MinAlpha + t * (MaxAlpha - MinAlpha);
}

void FadeWithCamera::Update()
{
    if (!m_Camera || !Mat) {
        return;
    }
    const Vector3 own = GetNode()->Position();
    const Vector3 eye = m_Camera->GetNode()->Position();
    // Height is left out, so raising the camera straight up does not change the fade.
    const float distanceSqr = (own.x - eye.x) * (own.x - eye.x) + (own.z - eye.z) * (own.z - eye.z);
    Mat->SetColor("_TintColor", m_Color.WithAlpha(m_Color.a * AlphaAt(distanceSqr)));
}

void ShadowControl::RegisterType()
{
    Reflect<ShadowControl, Component>("ShadowControl").Field("ShadowPoint", &ShadowControl::ShadowPoint);
}

void ShadowControl::Start()
{
    _roleRenderer = GetNode()->GetComponent<engine::Renderer>();
}

void ShadowControl::Update()
{
    if (ShadowPoint && _roleRenderer) {
        _roleRenderer->EditPropertyBlock().SetFloat("_WolrdHeight", ShadowPoint->Position().y);
    }
}

void ShadowDistanceControl::RegisterType()
{
    Reflect<ShadowDistanceControl, Component>("ShadowDistanceControl")
        .Field("distancecurve", &ShadowDistanceControl::distancecurve);
}

void ShadowDistanceControl::Update()
{
    // Looked up each frame, so a change of main camera is followed; without a camera the last
    // distance stays in force.
    if (const Ref<Camera> camera = Camera::Main()) {
        engine::RenderPipeline::SetShadowDistance(distancecurve.Evaluate(camera->GetNode()->Position().y));
    }
}

void FakeAOControl::RegisterType()
{
    Reflect<FakeAOControl, Component>("FakeAOControl");
}

void FakeAOControl::Start()
{
    const Ref<HVN::WaterSystem> water = HVN::HV_Buoyancy::WaterInstance;
    if (const Ref<engine::Renderer> renderer = GetNode()->GetComponent<engine::Renderer>()) {
        // Decided once at Start, so later wind changes have no effect. The renderer stays on
        // without water and at exactly 9.
        renderer->SetEnabled(!water || water->WindSpeed <= 9);
    }
}

void WeatherTest::RegisterType()
{
    Reflect<WeatherTest, Component>("WeatherTest")
        .Field("Dnc", &WeatherTest::Dnc)
        .Field("RegisterKeyCodes", &WeatherTest::RegisterKeyCodes)
        .Field("RegisterWeatherTypes", &WeatherTest::RegisterWeatherTypes)
        .Field("RegisterWeatherFadeTime", &WeatherTest::RegisterWeatherFadeTime)
        .Field("T1", &WeatherTest::T1)
        .Field("EffectY", &WeatherTest::EffectY);
}

void WeatherTest::Update()
{
    if (!Dnc) {
        return;
    }
    for (size_t i = 0; i < RegisterKeyCodes.size(); ++i) {
        // The three lists run in parallel by index. A key without a weather type does nothing, and
        // one without a fade time uses 0.
        if (engine::Input::GetKeyDown(RegisterKeyCodes[i]) && i < RegisterWeatherTypes.size()) {
            Dnc->ChangeWeather(RegisterWeatherTypes[i],
                               i < RegisterWeatherFadeTime.size() ? RegisterWeatherFadeTime[i] : 0);
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        // The id is kept for the Z key, which ends the effect started last.
        _currentId = Dnc->TriggerEffect(T1, {.Pos = {60, EffectY, 60}});
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Z)) {
        Dnc->EndEffect(T1, {.Id = _currentId});
    }
}

void GameTest::RegisterType()
{
    Reflect<GameTest, Component>("GameTest")
        .Field("DropDown", &GameTest::DropDown)
        .Field("m_ScreenWater", &GameTest::m_ScreenWater);
}

void GameTest::Start()
{
    if (DropDown) {
        DropDown->OnValueChanged.Add(this, &GameTest::OnValueChanged);
    }
}

void GameTest::OnValueChanged(int value)
{
    if (value < 0 || value > 3 || !m_ScreenWater) {
        return;
    }
    if (const Ptr<engine::ScreenWater> water = m_ScreenWater->TryGet<engine::ScreenWater>()) {
        // Choices 0 and 2 turn the effect on, 1 and 3 turn it off.
        water->Enable = value % 2 == 0;
    }
}

void RegisterEnvironmentTypes()
{
    WeatherTest::RegisterType();
    GameTest::RegisterType();
    CloudBoundBox::RegisterType();
    VolumeCloundSetting::RegisterType();
    FadeWithCamera::RegisterType();
    ShadowControl::RegisterType();
    ShadowDistanceControl::RegisterType();
    FakeAOControl::RegisterType();
    QEL::Render::BottomBarrelControl::RegisterType();
    QEL::Render::BottomBarrelManager::RegisterType();
}

} // namespace Q7::ScriptGame

namespace QEL::Render {

void BottomBarrelControl::RegisterType()
{
    Reflect<BottomBarrelControl, Component>("BottomBarrelControl")
        .Field("selfDirection", &BottomBarrelControl::selfDirection)
        .Field("ifiniteFloat", &BottomBarrelControl::ifiniteFloat);
}

void BottomBarrelControl::Start()
{
    const Ref<Node>& node = GetNode();
    const Vector3 offset = node->Parent() ? node->Position() - node->Parent()->Position() : Vector3();
    // The unit direction from the parent to this node, taken once. Without a parent, or right at
    // its position, it stays zero, which avoids dividing by a length near 0.
    selfDirection = offset.Magnitude() > 1e-5F ? offset / offset.Magnitude() : Vector3();
    renderer = node->GetComponent<engine::Renderer>();
    if (renderer) {
        // The real bounds must be saved before IUpdate first replaces them, or the renderer could
        // not be shown again.
        oralBounds = renderer->WorldBounds();
    }
    // An empty box at a remote point: with these bounds the renderer falls outside the view and is
    // culled. ifiniteFloat has to be large enough for that.
    cullBounds = Bounds(Vector3(ifiniteFloat, ifiniteFloat, ifiniteFloat), Vector3());
    if (const Ref<BottomBarrelManager> manager = BottomBarrelManager::I()) {
        manager->Register(*this);
    }
}

void BottomBarrelControl::OnDestroy()
{
    // The manager holds plain pointers and owns nothing, so a control has to leave the list before
    // it is gone.
    if (const Ref<BottomBarrelManager> manager = BottomBarrelManager::I()) {
        manager->Unregister(*this);
    }
}

// Hides a barrel lying less than 60 degrees from the camera's horizontal heading, that is, on the
// far side of its parent. Forward (0, -1, 1) flattens to (0, 0, 1): direction (0, 0, 1) is at 0
// degrees and hidden, (1, 0, 0) at 90 and shown. With a zero direction or a camera looking
// straight down there is no angle, and the answer is hidden.
bool BottomBarrelControl::IsHidden(Vector3 self, Vector3 forward)
{
    const Vector3 flat(forward.x, 0, forward.z);
    const float lengths = flat.Magnitude() * self.Magnitude();
    if (lengths < 1e-15F) {
        return true;
    }
    // Rounding can push the quotient just past 1, where acos gives NaN; the clamp prevents that.
    const float cos = std::clamp(Vector3::Dot(flat, self) / lengths, -1.0F, 1.0F);
    return std::acos(cos) * 180 / std::numbers::pi_v<float> < 60;
}

void BottomBarrelControl::IUpdate()
{
    const Ref<Camera> camera = Camera::Main();
    if (!renderer || !camera) {
        return;
    }
    renderer->SetBounds(IsHidden(selfDirection, camera->GetNode()->Forward()) ? cullBounds : oralBounds);
}

void BottomBarrelManager::RegisterType()
{
    Reflect<BottomBarrelManager, Component>("BottomBarrelManager");
}

void BottomBarrelManager::Register(IRenderUpdate& object)
{
    renderUpdates.push_back(&object);
}

void BottomBarrelManager::Unregister(const IRenderUpdate& object)
{
    std::erase(renderUpdates, &object);
}

void BottomBarrelManager::Update()
{
    // The loop runs over a copy because an IUpdate may change the list. The search skips objects
    // removed during this pass, whose pointers may no longer be valid; objects added during it
    // wait for the next frame.
    for (IRenderUpdate* object : std::vector<IRenderUpdate*>(renderUpdates)) {
        if (std::ranges::find(renderUpdates, object) != renderUpdates.end()) {
            object->IUpdate();
        }
    }
}

} // namespace QEL::Render

/*
 * Moves objects up and down on sine waves without forces, and runs a callback in fixed steps.
 * `FakeBuoyancy` either leaves the motion to the shared player, from enabling to disabling, or
 * sets its own height each frame. `FakeBuoyancExplore` has no such choice and adds two waves to
 * its starting height each frame.
 */
#include "water/buoyancy/FakeBuoyancy.h"

#include "actors/motion/JobMotion.h"
#include "actors/motion/MotionCurves.h"
#include "actors/motion/MotionRecords.h"
#include "base/random/Random.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace HVN {

using base::Vector3;
using Q7::ScriptCore::JobMotion;
using Q7::ScriptCore::JobMotionUtil;
using Q7::ScriptCore::MotionFunction;

void FakeBuoyancy::RegisterType()
{
    engine::Reflect<FakeBuoyancy, engine::Component>("FakeBuoyancy")
        .Field("UseUpdate", &FakeBuoyancy::UseUpdate)
        .Field("BuoyancySpeed", &FakeBuoyancy::BuoyancySpeed)
        .Field("BuoyancyStrength", &FakeBuoyancy::BuoyancyStrength)
        .Field("BuoyancyDistance", &FakeBuoyancy::BuoyancyDistance);
}

// Only the first call takes the position. A later enabling would otherwise record wherever the
// motion had left the object.
void FakeBuoyancy::RecordOrigin()
{
    if (!m_HasOrigin) {
        m_HasOrigin = true;
        m_OriginPos = GetNode()->LocalPosition();
    }
}

void FakeBuoyancy::OnEnable()
{
    // The first enabling comes before the start step, so the origin is taken here; otherwise the object would be put
    // at its parent's origin.
    RecordOrigin();
    if (UseUpdate) {
        return;
    }
    // Back to the origin first, since an earlier motion may have stopped midway.
    GetNode()->SetLocalPosition(m_OriginPos);
    // Drawn anew at each enabling, so objects enabled together do not share one delay.
    const auto delay = static_cast<std::int64_t>(base::Random::Range(-1500, 0));
    JobMotion::I().PlayFunc(
        JobMotionUtil::MotionTarget(GetNode(), delay, {BuoyancySpeed, BuoyancyStrength, BuoyancyDistance, 0}),
        MotionFunction::Buoyancy);
}

void FakeBuoyancy::Start()
{
    RecordOrigin();
}

void FakeBuoyancy::OnDisable()
{
    if (!UseUpdate) {
        JobMotion::I().StopFunc(GetNode(), MotionFunction::Buoyancy);
    }
}

void FakeBuoyancy::Update()
{
    if (!UseUpdate) {
        return;
    }
    engine::Node& node = *GetNode();
    const Vector3 position = node.Position();
    const auto time = static_cast<float>(engine::Time::ScaledTime());
    node.SetPosition({position.x,
                      BuoyancyStrength * std::sin(BuoyancyDistance * (position.x + position.z) + time * BuoyancySpeed) +
                          m_OriginPos.y,
                      position.z});
}

void FakeBuoyancExplore::RegisterType()
{
    engine::Reflect<FakeBuoyancExplore, engine::Component>("FakeBuoyancExplore")
        .Field("TimeModify", &FakeBuoyancExplore::TimeModify)
        .Field("Wave1", &FakeBuoyancExplore::Wave1)
        .Field("Wave2", &FakeBuoyancExplore::Wave2)
        .Field("Wave1Speed", &FakeBuoyancExplore::Wave1Speed)
        .Field("Wave1Int", &FakeBuoyancExplore::Wave1Int)
        .Field("Wave2Speed", &FakeBuoyancExplore::Wave2Speed)
        .Field("Wave2Int", &FakeBuoyancExplore::Wave2Int);
}

// The wavelength `wave.w` must not be zero. For the wave (1, 0, 0.5, 4) with speed 1, t 1 and x 2,
// the sine is taken of 6.283 / 4 × (2 - 1) ≈ 1.57, which gives 0.5.
float FakeBuoyancExplore::SinWave(const base::Vector4& wave, float speed, float t, float x, float z)
{
    return wave.z * std::sin(6.283f / wave.w * (wave.x * x + wave.y * z - speed * t));
}

void FakeBuoyancExplore::Start()
{
    m_OriginPos = GetNode()->Position();
}

void FakeBuoyancExplore::Update()
{
    engine::Node& node = *GetNode();
    const Vector3 position = node.Position();
    const float t = static_cast<float>(engine::Time::ScaledTime()) + TimeModify;
    node.SetPosition({position.x,
                      m_OriginPos.y + Wave1Int * SinWave(Wave1, Wave1Speed, t, position.x, position.z) +
                          Wave2Int * SinWave(Wave2, Wave2Speed, t, position.x, position.z),
                      position.z});
}

// Steps while any time is left, so the last step may run ahead and leave the timer negative. With
// steps of 0.02, a frame of 0.05 calls three times and leaves -0.01; a next frame of 0.005 then
// calls nothing.
void HV_CustomFixedUpdate::Update(float currentDeltaTime, float fixedDeltaTime)
{
    m_Timer += currentDeltaTime;
    int count = 0;
    while (m_Timer > 0) {
        m_Callback();
        m_Timer -= fixedDeltaTime;
        // Past the cap the remaining time is dropped, so one slow frame does not burden the next.
        // The cap also ends the loop when the step is zero.
        if (++count > MaxAllowedFrames) {
            m_Timer = 0;
            break;
        }
    }
}

} // namespace HVN

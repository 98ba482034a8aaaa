#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/math/Vector4.h"
#include "engine/scene/Component.h"

#include <functional>

namespace HVN {

/// Bobs an object up and down on a sine wave without physics: through the shared motion player, or by itself each
/// frame when `UseUpdate` is set. Main thread only.
class FakeBuoyancy : public engine::Component
{
public:
    static void RegisterType();

    bool UseUpdate = false;
    float BuoyancySpeed = 0.1f;
    float BuoyancyStrength = 0.01f;
    float BuoyancyDistance = 1;

    const base::Vector3& OriginPos() const { return m_OriginPos; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void RecordOrigin();

    base::Vector3 m_OriginPos;
    bool m_HasOrigin = false;
};

/// Bobs an object on the sum of two travelling sine waves, for the exploration sea. Main thread only.
class FakeBuoyancExplore : public engine::Component
{
public:
    static void RegisterType();

    /// One term: amplitude × sin(2π / wavelength × (direction · xz − speed × t)), W being (dx, dz, amplitude, length).
    static float SinWave(const base::Vector4& wave, float speed, float t, float x, float z);

    float TimeModify = -0.3f;
    base::Vector4 Wave1{1, 1, 1, 1};
    base::Vector4 Wave2{1, 1, 1, 1};
    float Wave1Speed = 1;
    float Wave1Int = 1;
    float Wave2Speed = 1;
    float Wave2Int = 1;

protected:
    void Start() override;
    void Update() override;

private:
    base::Vector3 m_OriginPos;
};

/// Calls a function in fixed steps for the time that passed, at most `MaxAllowedFrames` + 1 times per update.
class HV_CustomFixedUpdate
{
public:
    HV_CustomFixedUpdate(std::function<void()> callback, int maxAllowedFrames)
        : MaxAllowedFrames(maxAllowedFrames), m_Callback(std::move(callback))
    {}

    void Update(float currentDeltaTime, float fixedDeltaTime);

    int MaxAllowedFrames;

private:
    float m_Timer = 0;
    std::function<void()> m_Callback;
};

} // namespace HVN

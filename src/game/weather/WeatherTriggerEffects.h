#pragma once

#include "base/containers/OrderedMap.h"
#include "game/weather/WeatherTriggerEffectBase.h"

#include <vector>

namespace engine {
class ParticleRenderer;
class ParticleSystem;
} // namespace engine

namespace Q7::ScriptGame {

class WeatherThunder;
class WeatherThunderObject;

/// Lightning at a point: the scene's bolt, or a clone of it for each strike.
class WeatherTriggerThunder final : public WeatherTriggerEffectBase
{
public:
    static void RegisterType();

    int TriggerEffect(const TriggerEffectProp& prop) override;
    void UpdateEffect(float dayProcess, const Ref<Light>& mainLight,
                      const Ptr<WeatherConfigObject>& weatherCfg) override;
    void EndEffect(const TriggerEffectProp& prop) override;

    Ptr<WeatherThunderObject> ThunderCfg;
    Ref<WeatherThunder> ThunderRenderer;

private:
    std::vector<Ref<WeatherThunder>> m_Thunders;
};

/// A waterspout, moved along its path by being triggered again each frame. Its sound starts with the first trigger
/// and stops with its end.
class WeatherTriggerTornado final : public WeatherTriggerEffectBase
{
public:
    static void RegisterType();

    int TriggerEffect(const TriggerEffectProp& prop) override;
    void UpdateEffect(float /*dayProcess*/, const Ref<Light>& /*mainLight*/,
                      const Ptr<WeatherConfigObject>& /*weatherCfg*/) override
    {}
    void EndEffect(const TriggerEffectProp& prop) override;

    Ref<ParticleRenderer> Renderer;

private:
    bool m_First = true;
};

/// A thing that falls on its spot and bursts there after `TotalTime`.
class WeatherDropObj final : public Component
{
public:
    static void RegisterType();

    void Init();
    void Update() override;

    bool Running = false;
    float TotalTime = 0.767F;
    Ref<Node> Obj;
    int DisplayKey = 1511000241;

private:
    float m_Time = 0;
};

/// Things falling from the sky: a clone of a template for each drop, gone when it has landed.
class WeatherTriggerObjDrop final : public WeatherTriggerEffectBase
{
public:
    static void RegisterType();

    /// -1 unless it clones.
    int TriggerEffect(const TriggerEffectProp& prop) override;
    void UpdateEffect(float dayProcess, const Ref<Light>& mainLight,
                      const Ptr<WeatherConfigObject>& weatherCfg) override;
    void EndEffect(const TriggerEffectProp& prop) override;

    std::vector<Ref<Node>> Objs;

private:
    std::vector<Ref<WeatherDropObj>> m_AllInstance;
};

/// Marks a floating piece of debris.
class WeatherImpactObj final : public Component
{
public:
    static void RegisterType();

    bool Running = false;
};

/// Floating debris: a clone of a template for each piece, which a trigger with its id moves and an end with its id
/// bursts.
class WeatherTriggerImpact final : public WeatherTriggerEffectBase
{
public:
    static void RegisterType();

    /// -1 unless it clones.
    int TriggerEffect(const TriggerEffectProp& prop) override;
    void UpdateEffect(float /*dayProcess*/, const Ref<Light>& /*mainLight*/,
                      const Ptr<WeatherConfigObject>& /*weatherCfg*/) override
    {}
    void EndEffect(const TriggerEffectProp& prop) override;
    Ref<Node> GetEffectGo(int id) override;

    int DisplayKey = 1511000241;
    std::vector<Ref<Node>> Objs;

private:
    OrderedMap<int, Ref<Node>> m_AllInstance;
};

/// Thunder far off, each time its particles grow in number.
class ParticleSounds final : public Component
{
public:
    static void RegisterType();

    void Start() override;
    void Update() override;

private:
    Ref<ParticleSystem> m_particleSystem;
    int prevParticleCount = 0;
};

/// A template index drawn among all of them.
size_t DrawTemplate(size_t count);

} // namespace Q7::ScriptGame

#pragma once

#include "engine/tasks/Task.h"
#include "game/city/entity/RCityEntity.h"

#include <string>

namespace cspb {
class CityChildGatherProp;
} // namespace cspb

namespace Q7::ScriptCore {
class Effect;
} // namespace Q7::ScriptCore

namespace Q7::ScriptGame::City {

/// The render half of a gather point: its floating model, raised out of the water with an effect and a sound when the
/// point is new, the same effect when its group is focused, and the gather window when it is tapped. Main thread.
class RCityGather final : public RCityEntity
{
public:
    /// Exclusive bound of the random delay of the spawn effect.
    static constexpr int32_t MaxSpawnEffectDelayMs = 600;

    std::string ClassName() const override { return "RCityGather"; }
    /// The `CityGatherUnit` row's model; 0, with an error, without a row.
    int32_t DisplayKey() const override;

    void OnLoad() override;
    void OnEntityInfoChanged() override;
    void OnDestroy() override;
    CityEntityClickOptions TryClick() override;

    /// Fire and forget; nothing without the animation root.
    Task<> PlaySpawnEffect(int32_t delayMs);
    /// Fire and forget; the gather manager moves the root for the whole group.
    Task<> PlayClickEffect(int32_t delayMs);
    void PlayAudio(const std::string& audioEvent);

    /// None without a record or a gather property.
    const cspb::CityChildGatherProp* GatherProp() const;
    int64_t GroupId() const;

    /// The node "Root" inside the model, which the spawn and click motions move.
    Ref<Node> AnimationRoot;

protected:
    void OnUnload() override;

private:
    void PlayBirthEffect();

    Ptr<ScriptCore::Effect> m_BirthEffect;
    bool m_AkGoRegistered = false;
};

} // namespace Q7::ScriptGame::City

#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame::City {
class RBuilding;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::Worker {
struct TEventWorkerActionStateChange;
} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame::Audio {

/// The sound switches on scene objects: rain on some buildings, wet feet and a carried bag on workers, staffed or
/// empty buildings. Main thread only.
class AudioSwitchModule final : public SingletonActivableSubModule<AudioSwitchModule>,
                                public IFrameUpdateEvent,
                                public ISceneLoadedEvent
{
public:
    /// How long feet stay wet after stepping off a boat, in milliseconds of server time.
    static constexpr int64_t FootWetDuration = 6000;

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void Update(float dt) override;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// A worker's model stepped onto the deck from the water; a second step starts the time again.
    void OnWorkerDebarkation(const Ref<Node>& worker);
    /// A worker's model starts to walk, with a bag while it carries goods.
    static void OnWorkerMove(const Ref<Node>& worker, bool carriesBag);

private:
    void OnWorkerActionStateChange(const Worker::TEventWorkerActionStateChange& event);
    void RefreshWeatherSwitch();
    /// The city hall and the building hut sound staffed while a worker is allotted there.
    static void RefreshBuildingWorkerSwitch(const City::RBuilding& building);
    void DryFeet(bool all);

    bool m_SceneLoaded = false;
    std::unordered_map<Ref<Node>, int64_t> m_WorkerWetTime;
    std::vector<Ref<Node>> m_GoCache;
};

} // namespace Q7::ScriptGame::Audio

#pragma once

#include "core/module/SingletonModule.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Q7::ScriptCore {
class QELActor;
}

namespace Q7::ScriptGame::City {

namespace Event {
struct TEventRCityEntityCreateOrUpdate;
struct TEventRCityEntityDelete;
} // namespace Event

class LCityEntity;
class RCityEntity;

/// The root of the home city while its scene is shown: it shows and hides the scene's objects and the city camera as
/// the player enters and leaves, starts the city's services on entry, and runs the play state, which follows the
/// building being placed. Registered inactive; the scene flows switch it. Main thread only.
class CityMgr final : public QEL::SingletonActivableModule<CityMgr>
{
public:
    static constexpr int32_t GridDisplayKey = 1511000095;
    static constexpr const char* EditRootName = "CityEditRoot";
    static constexpr const char* BoardContourName = "CityEditContour_Board";
    static constexpr const char* GatherContourName = "CityEditContour_Gather";

    /// Registers the game's console commands, when the console is set up; the boot installs it.
    static inline std::function<void()> RegisterConsoleCommands;

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override;

    CityPlayState PlayState() const { return m_PlayState; }
    /// Another state than the current one runs the change, as the play-state rule does; the same one does nothing.
    void SetPlayState(CityPlayState state);

    void SetSceneCamera(bool isActive);
    void ChangeCityCameraMode(const Ptr<LCityEntity>& entity, bool placing);
    void ActiveCitySceneGo(bool isActive);
    /// Makes the grid on first use, and again when its node is gone.
    void SetCityEditGridActive(bool active);
    void SetCityEditContourActive(bool active);
    /// The play-state rule: a render entity in state Placing puts the city into Placing, its removal back to Normal.
    void RefreshPlayStateWhenEntityChanged(const Ref<RCityEntity>& entity, bool remove);

    /// The grid while it stands: none once the end of its scene or of the engine's run destroyed it.
    Ptr<ScriptCore::QELActor> EditGrid() const;

private:
    void ChangePlayState(CityPlayState state);
    void OnEntityCreateOrUpdate(const Event::TEventRCityEntityCreateOrUpdate& event);
    void OnEntityDelete(const Event::TEventRCityEntityDelete& event);

    std::vector<Ref<Node>> m_MapRootGos;
    Ptr<ScriptCore::QELActor> m_CityEditGrid;
    CityPlayState m_PlayState = CityPlayState::None;
    Ref<LCityEntity> m_TargetStateEntity;
};

} // namespace Q7::ScriptGame::City

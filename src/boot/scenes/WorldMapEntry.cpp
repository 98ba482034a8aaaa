#include "boot/scenes/WorldMapEntry.h"

#include "boot/app/ClientStart.h"
#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowMgr.h"
#include "boot/nodes/EnterCityFlowNode.h"
#include "boot/nodes/EnterMapFlowNode.h"
#include "core/app/MapDef.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Wait.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/scene/CityMgr.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuideSystem.h"
#include "game/guide/UIDialog.h"
#include "game/guide/UIFTEMask.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/hud/UIHud.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "map/core/Map.h"
#include "map/frontend/MapDemoHost.h"
#include "script/graphics/GraphicsInit.h"
#include "script/startup/BootMessage.h"
#include "script/worldmap/LMapMgr.h"
#include "script/worldmap/MapEvents.h"
#include "script/worldmap/RMapMgr.h"
#include "ui/startup/LoginUIProxy.h"
#include "ui/window/WndMgr.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace Q7::ScriptCore::BootFlow {
namespace {

constexpr const char* kDemoMap = "empty";
/// The middle of the sample world, where its home raft lies.
constexpr float kWorldMiddleX = 900;
constexpr float kWorldMiddleZ = 900;
/// The height from which the developer's first look over the game's map sees the cities around the raft.
constexpr float kOverview = 300;
constexpr float kFadeTime = 0.5f;

struct EntryState
{
    bool entered = false;
    /// Counts the entries, so that the end of an entry that a newer one replaced leaves the newer one alone.
    int entries = 0;
    /// The city scene's id of the log-in, for the way back.
    int32_t cityScene = 0;
    /// Whether the Escape key, and so the window's back action, is heard.
    bool watchingEscape = false;
    /// Whether the map's scene is watched for an unload that the way back did not ask for.
    bool watchingScene = false;
};

EntryState& State()
{
    static EntryState state;
    return state;
}

/// Takes down what an entry put up of the map: the server stops sending its view, and the map's root, camera and data
/// go.
void TakeDownTheMap()
{
    LMapMgr::I().LoadMap(LMapMgr::kNoMap, MapLoadAction::ChangeMapImmediatelyAndUnloadCurrentMap);
    RMapMgr::I().LeaveMap();
    QEL::Map::MapDemoHost::Stop();
    State().entered = false;
}

/// A reconnect or a restart goes into the city by its own flow, which loads the city in place of the map's scene. The
/// map goes down with its scene, as the way back takes it down: left up, its camera stood over the city, which then
/// showed its HUD over nothing, and the next way back or Escape loaded the city again.
void WatchTheMapsScene()
{
    if (std::exchange(State().watchingScene, true)) {
        return;
    }
    engine::SceneManager::SceneUnloaded().Add([](const std::string& scene) {
        if (scene == QEL::MapDef::WORLD_MAP_SCENE && State().entered) {
            TakeDownTheMap();
        }
    });
}

/// The guide of the city, or none.
base::Ptr<ScriptGame::Guide::GuideSystem> CityGuide()
{
    return ScriptGame::Guide::GuideModule::I().System();
}

/// The city, its HUD and its guide go off, as for any other scene of its own; a new player's guide waits for the way
/// back, since the city's guides do not run over the world map, and plays its segment again from its start there.
class LeaveCityNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any /*args*/) override
    {
        if (const base::Ptr<ScriptGame::Guide::GuideSystem> guide = CityGuide(); guide && guide->IsEnable()) {
            // A guide that just began may still be loading its mask, which can only go once it is there.
            for (Ptr<QEL::UI::UIWnd> mask = QEL::UI::WndMgr::Get<ScriptGame::Guide::UIFTEMask>();
                 mask && mask->IsLoading(); mask = QEL::UI::WndMgr::Get<ScriptGame::Guide::UIFTEMask>()) {
                co_await engine::NextFrame(context->CancellationToken());
            }
        }
        if (const base::Ptr<ScriptGame::Guide::GuideSystem> guide = CityGuide()) {
            guide->StepAside();
        }
        QEL::UI::WndMgr::Hide<ScriptGame::Guide::UIDialog>();
        QEL::UI::WndMgr::HideUIType(QEL::UI::WndType::PopUp);
        ScriptGame::City::CityMgr::I().SetActive(false);
        ScriptGame::City::CityEntityMgr::I().SetActive(false);
        ScriptGame::UnifyWidgetMgr::I().CutCategory(ScriptGame::WidgetCategory::None);
        QEL::UI::WndMgr::Hide<ScriptGame::UIHud>();
        co_return FlowCode::Success;
    }
};

/// The world-map scene with the demo host over the sample world.
class EnterDemoMapNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any /*args*/) override
    {
        if (!co_await QEL::GameSceneMgr::I().LoadScene(QEL::MapDef::WORLD_MAP_SCENE, true)) {
            throw std::runtime_error("the world map's scene QEL_WorldMap did not load");
        }
        context->CancellationToken().ThrowIfCancelled();
        if (!QEL::Map::MapDemoHost::Start(kDemoMap, kWorldMiddleX, kWorldMiddleZ)) {
            throw std::runtime_error("the demo host did not load the sample world");
        }
        QEL::UI::LoginUIProxy::ShowLoadingScene(false, false);
        GraphicsInit::SetupMapCameraRendering(true);
        co_return FlowCode::Success;
    }
};

/// The game's map starts over its corner; before it has loaded, the camera goes over the middle of the sample world,
/// where the home raft lies, high enough to see the cities around it.
class LookAtTheMiddleNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/) override
    {
        RMapMgr::I().SetLookAtPosition(kWorldMiddleX, kWorldMiddleZ, kOverview);
        co_return FlowCode::Success;
    }
};

/// The world map goes down: the server stops sending its view, and the map's root, camera and data go.
class LeaveMapNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any /*args*/) override
    {
        // Black until the enter-city node lifts it, so that the city's guide, which waits for a city scene without a
        // black screen, does not start in the middle of the way back.
        co_await ScriptGame::Guide::BlackScreenMgr::I().Enter(ScriptGame::Guide::BSStyle::Image, nullptr, kFadeTime);
        context->CancellationToken().ThrowIfCancelled();
        TakeDownTheMap();
        // The enter-city node picks the city scene by the log-in's answer.
        context->ContextData = State().cityScene;
        co_return FlowCode::Success;
    }
};

/// The city's HUD comes back; its entities came on with the city.
class CityBackNode final : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/) override
    {
        ScriptGame::UnifyWidgetMgr::I().CutCategory(ScriptGame::WidgetCategory::City);
        // The guide goes on by itself once it sees the city again.
        QEL::UI::WndMgr::Show<ScriptGame::UIHud>();
        co_return FlowCode::Success;
    }
};

/// Escape, which the window also gives for the platform's back action, goes back to the city once the map is up: the
/// entry's flow has got through and the map, which loads after it, is shown. While the entry or the way back is under
/// way the key does nothing.
void WatchEscape()
{
    if (std::exchange(State().watchingEscape, true)) {
        return;
    }
    engine::FrameLoop::On(engine::FramePhase::BeforeUpdate).Add([] {
        if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !State().entered) {
            return;
        }
        const base::Ptr<FlowContext>& last = FlowMgr::FlowContextOb();
        if (last && last->Code == FlowCode::Success && QEL::Map::Map::currentMap()) {
            WorldMap::BackToCity();
        }
    });
}

/// A map that did not load leaves an empty sea, from which Escape leads nowhere, since no map is up: the player is
/// told, and the box's button leads back to the city.
void WatchTheMapsLoad()
{
    QEL::EventMgr::I().RegisterEvent("WorldMapEntry", [](const TEventMapLoadFailed& failed) {
        if (!State().entered) {
            return;
        }
        QEL::D::I().Warning("the world map {0} did not load; the player goes back to the city", failed.MapName);
        const base::Ref<BootMessage> box = BootMessage::I();
        if (!box) {
            WorldMap::BackToCity();
            return;
        }
        box->ShowMessage(MsgBoxType::OneNoClose, QEL::LocalizationMgr::Get("LC_MENU_prompt_title"),
                         QEL::LocalizationMgr::Get("LC_WORLDMAP_load_failed"),
                         MsgBoxBtnParam{.str = QEL::LocalizationMgr::Get("LC_MENU_confirm_cap"),
                                        .func = [](const std::string&) { WorldMap::BackToCity(); }},
                         std::nullopt);
    });
}

template <class... Nodes>
const FlowNodes& NodesOf()
{
    static const FlowNodes nodes{base::New<Nodes>()...};
    return nodes;
}

} // namespace

namespace WorldMap {

std::optional<WorldMapEntry> ParseEntry(std::string_view text)
{
    if (text == "game") {
        return WorldMapEntry::Game;
    }
    if (text == "demo") {
        return WorldMapEntry::Demo;
    }
    return std::nullopt;
}

void Enter(WorldMapEntry entry)
{
    if (const base::Ptr<FlowContext>& last = FlowMgr::FlowContextOb(); last && last->ContextData != 0) {
        State().cityScene = last->ContextData;
    }
    WatchEscape();
    WatchTheMapsScene();
    WatchTheMapsLoad();
    State().entered = true;
    const int number = ++State().entries;
    // An entry that does not get through, such as one that a reconnect replaced with its own way into the city, takes
    // down what it had put up of the map: the city comes back by the other flow, and the next entry starts afresh.
    const FlowMgr::FinishCallback ended = [number](FlowCode code) {
        if (code == FlowCode::Success || number != State().entries || !State().entered) {
            return;
        }
        TakeDownTheMap();
    };
    if (entry == WorldMapEntry::Demo) {
        FlowMgr::FlowRunWithRestart("city2worldmap", NodesOf<LeaveCityNode, EnterDemoMapNode>(), ended);
    } else {
        FlowMgr::FlowRunWithRestart("city2worldmap", NodesOf<LeaveCityNode, EnterMapFlowNode, LookAtTheMiddleNode>(),
                                    ended);
    }
}

void BackToCity()
{
    FlowMgr::FlowRunWithRestart("worldmap2city", NodesOf<LeaveMapNode, EnterCityFlowNode, CityBackNode>());
}

void EnterOnceInCity(WorldMapEntry entry)
{
    auto pending = std::make_shared<bool>(true);
    engine::FrameLoop::On(engine::FramePhase::EndOfFrame).Add([entry, pending] {
        if (*pending && IsCityShown()) {
            *pending = false;
            Enter(entry);
        }
    });
}

bool IsEntered()
{
    return State().entered;
}

} // namespace WorldMap
} // namespace Q7::ScriptCore::BootFlow

/*
 * Switches the city scene on and off and runs the placing mode for buildings. SetActive hides or
 * restores the scene's root nodes, hands over the camera and, on entry, subscribes to entity
 * events. Those events pass through RefreshPlayStateWhenEntityChanged, which picks the next play
 * state, and ChangePlayState applies it: camera, edit grid, contours, then an event to listeners.
 * The entity being placed is remembered between calls so that its removal can end the mode.
 */
#include "game/city/scene/CityMgr.h"

#include "actors/actor/ActorMgr.h"
#include "base/math/Vector4.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AmbAudioModule.h"
#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/area/AreaDrawingMgr.h"
#include "game/city/area/AreaRenderContour.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/gather/CityGatherWidgetMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/hud/HudMgr.h"
#include "game/hud/locator/LocatorTriggerMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/BuildingModule.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/storm/StormGameMgr.h"
#include "game/weather/WeatherModule.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/graphics/GraphicsInit.h"

#include <cstdio>

namespace Q7::ScriptGame::City {

using QEL::EventMgr;
using ScriptCore::CameraMgr;
using ScriptCore::CameraModeType;

namespace {

const Vector3 kGridPosition{60, 0.45f, 60};

} // namespace

void CityMgr::Init()
{
    if (RegisterConsoleCommands) {
        // A std::exception from the registration is printed and start-up goes on, so failing
        // console commands do not keep the city from opening.
        try {
            RegisterConsoleCommands();
        } catch (const std::exception& error) {
            std::printf("%s\n", error.what());
        }
    }
    MsgBoard::MsgBoardMgr::I().Register(true);
    BuildingModule::I().Init();
}

void CityMgr::DeInit()
{
    // Ends what the first SetActive(true) started, so the first entry after the next log-in finds
    // the bubbles not started and begins them again.
    CityGatherWidgetMgr::I().DeInit();
    MsgBoard::MsgBoardMgr::I().UnRegister();
    BuildingModule::I().DeInit();
    EventMgr::I().UnregisterEvent(this);
    // A log-out while placing must not leave the next log-in in Placing; nothing is told, as nothing is left to hear.
    m_PlayState = CityPlayState::None;
    m_TargetStateEntity = nullptr;
    m_MapRootGos.clear();
    m_IsActive = false;
}

void CityMgr::SetActive(bool active)
{
    // Repeats must stop here. A second switch-off would clear the list of hidden roots and find no
    // active ones to put in it, so the next entry would have nothing to restore; a second
    // switch-on would subscribe the handlers again.
    if (active == m_IsActive) {
        return;
    }
    // These shader globals are set on leaving as well as on entering, so both directions start
    // from the same fog values.
    engine::Shader::SetGlobalKeyword("Explored_ON", false);
    engine::Shader::SetGlobalKeyword("Explored_OFF", true);
    engine::Shader::Globals().SetVector("_ExploredFogChannel02", Vector4(0, 0, 0, 0));
    m_IsActive = active;
    ActiveCitySceneGo(active);
    SetSceneCamera(active);
    BuildingModule::I().SetActive(active);
    if (!active) {
        // While the city is off, entity changes no longer move the play state.
        EventMgr::I().UnregisterEvent(this);
        return;
    }
    EventMgr::I().RegisterEvent(this, &CityMgr::OnEntityCreateOrUpdate);
    EventMgr::I().RegisterEvent(this, &CityMgr::OnEntityDelete);
    CityBlockPathMgr::I().ResetDefaultPathCostMap();
    CityTrafficMgr::I().SetTrafficScene(TrafficScene::City);
    // The gather bubbles start at the first entry after a log-in.
    if (!CityGatherWidgetMgr::I().IsStarted()) {
        CityGatherWidgetMgr::I().Init();
    }
    UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);
    Weather::WeatherModule::I().EnableServerWeather(true, true);
    // The server's weather must not wash out the storm's rain, which nothing would put back.
    StormGame::StormGameMgr::I().RefreshCityStorm();
    QEL::GameAudio::StopEvent("amb_map");
    Audio::AmbAudioModule::I().ResetCamera();
    LocatorTriggerMgr::I().SetActive(true);
}

void CityMgr::ActiveCitySceneGo(bool isActive)
{
    if (!isActive) {
        m_MapRootGos.clear();
        const Ref<engine::Scene> scene = engine::SceneManager::ActiveScene();
        if (!scene) {
            return;
        }
        for (const Ptr<Node>& root : scene->Roots()) {
            // Only roots that are active now are recorded, so one that was already hidden stays
            // hidden when the city comes back.
            if (root->ActiveSelf()) {
                m_MapRootGos.emplace_back(root);
                root->SetActive(false);
            }
        }
        return;
    }
    for (const Ref<Node>& root : m_MapRootGos) {
        // A root may have been destroyed while the city was off, in which case its reference tests
        // false.
        if (root) {
            root->SetActive(true);
        }
    }
    m_MapRootGos.clear();
}

void CityMgr::SetSceneCamera(bool isActive)
{
    // Leaving only takes the scene camera away; entering also sets up rendering, focuses on the
    // scene default and ends in the city map mode.
    CameraMgr& camera = CameraMgr::I();
    if (!isActive) {
        camera.SetSceneCamera(nullptr);
        return;
    }
    ScriptCore::GraphicsInit::SetupMainCameraRendering(true);
    camera.SetSceneCamera(QEL::SingletonConfig<ScriptCore::CameraConfig>::I()->Scene);
    camera.SwitchStartFocusOnSceneDefault(true);
    camera.OnFinishedSwitch(CameraModeType::CityMap);
}

void CityMgr::ChangeCityCameraMode(const Ptr<LCityEntity>& entity, bool placing)
{
    CameraMgr& camera = CameraMgr::I();
    if (!camera.IsCameraValid()) {
        // Outside the city scene there is no camera to move.
        return;
    }
    // Placing without an entity has nothing to centre on and takes the same way as the return to
    // normal.
    if (placing && entity) {
        // A copy, since the target written next belongs to this one building and must not stay in
        // the shared config.
        ScriptCore::CameraParamMoveFocusOn focus =
            QEL::SingletonConfig<ScriptCore::CameraConfig>::I()->Building.PlacingFocusOn;
        focus.FocusTargetPos = entity->PlaceInfo.CenterPosition();
        camera.SwitchStart(CameraModeType::FocusOn, focus);
    } else {
        camera.SwitchStartFocusOnByHeight(CameraMgr::kDefault, CameraMgr::kDefault);
    }
    // Both branches finish in the city map mode.
    camera.OnFinishedSwitch(CameraModeType::CityMap);
}

// An actor whose node is gone counts as no grid, the same test by which SetCityEditGridActive
// decides to build a new one.
Ptr<ScriptCore::QELActor> CityMgr::EditGrid() const
{
    return m_CityEditGrid && m_CityEditGrid->ActorNode() ? m_CityEditGrid : nullptr;
}

void CityMgr::SetCityEditGridActive(bool active)
{
    if (m_CityEditGrid && !m_CityEditGrid->ActorNode()) {
        // A restart or a reconnect destroyed the scene that held it.
        m_CityEditGrid = nullptr;
    }
    if (!m_CityEditGrid) {
        // The root is shared by name: an active node of that name is reused, and one is created
        // only when the search finds none.
        Ref<Node> root = engine::SceneManager::FindActive(EditRootName);
        if (!root) {
            root = Node::Create(EditRootName);
        }
        const std::string path = QEL::ToDisplayKeyAssetPath(GridDisplayKey, QEL::DisplayKeyType::Prefab);
        m_CityEditGrid = ScriptCore::ActorMgr::CreateActor(path, true, ScriptCore::ActorCacheType::NoCache);
        // On failure the member stays null, so the next call tries again.
        if (!m_CityEditGrid) {
            return;
        }
        m_CityEditGrid->SetPosition(kGridPosition);
        if (const Ref<Node>& node = m_CityEditGrid->ActorNode()) {
            node->SetLocalRotation(Quaternion::Euler(90, 0, 0));
        }
        m_CityEditGrid->SetParent(root, true);
    }
    m_CityEditGrid->SetActive(active);
}

void CityMgr::SetCityEditContourActive(bool active)
{
    AreaDrawingMgr& areas = AreaDrawingMgr::I();
    if (!active) {
        for (const char* name : {BoardContourName, GatherContourName}) {
            // Hiding uses Get, which is tested for null, so a contour that was never shown is not
            // created just to be switched off.
            if (const Ref<AreaRenderContour> contour = areas.Get<AreaRenderContour>(name)) {
                contour->SetActive(false);
            }
        }
        return;
    }
    const Ptr<AreaDrawingConfig> config = SingletonConfig<AreaDrawingConfig>::I();
    // The cells are gathered anew each time the contour is shown, before it is switched on, so it
    // reflects the entities of that moment. Without a config the material is null.
    const auto show = [&](const char* name, const Ptr<engine::Material>& material, CityBlockInfo cells) {
        const Ref<AreaRenderContour> contour = areas.GetOrCreate<AreaRenderContour>(name);
        if (!contour) {
            return;
        }
        contour->SetMaterial(material);
        contour->SetInfoByEntities(cells);
        contour->SetActive(true);
    };
    show(BoardContourName, config ? config->ContourConfig.BoardContourMat : nullptr, CityBlockInfo::Board);
    show(GatherContourName, config ? config->ContourConfig.GatherContourInEditMat : nullptr, CityBlockInfo::Collection);
}

// Works out the play state from one entity's change. An entity in Placing becomes the target and
// gives Placing, or Normal if it is being removed. Otherwise only the removal of the remembered
// target matters, and any other entity leaves the state as it is. For example, unit 7 created in
// Placing starts the mode, an update of unit 8 outside Placing keeps it, and the removal of unit 7
// ends it.
void CityMgr::RefreshPlayStateWhenEntityChanged(const Ref<RCityEntity>& entity, bool remove)
{
    if (!entity) {
        return;
    }
    CityPlayState next = m_PlayState;
    if (entity->L && entity->L->State == CityEntityState::Placing) {
        m_TargetStateEntity = entity->L;
        next = remove ? CityPlayState::Normal : CityPlayState::Placing;
    } else if (remove && m_TargetStateEntity && m_TargetStateEntity->UnitInfo &&
               m_TargetStateEntity->ID() == entity->ID()) {
        // Reached when the target had already left the Placing state before it was removed, which
        // the first branch would miss.
        next = CityPlayState::Normal;
    }
    // Further updates of the same entity during placing give the same state, so they neither
    // restart the camera move nor fire the event again.
    if (next != m_PlayState) {
        ChangePlayState(next);
    }
}

void CityMgr::SetPlayState(CityPlayState state)
{
    // Setting the current state again does nothing. The remembered target is not changed here, so
    // a change to Placing focuses on the last one.
    if (state != m_PlayState) {
        ChangePlayState(state);
    }
}

void CityMgr::ChangePlayState(CityPlayState state)
{
    // Stored before anything else, so code called from below already reads the new state.
    m_PlayState = state;
    const Ptr<LCityEntity> target(m_TargetStateEntity);
    if (state == CityPlayState::Placing) {
        ChangeCityCameraMode(target, true);
        SetCityEditGridActive(true);
        SetCityEditContourActive(true);
    } else if (state == CityPlayState::Normal) {
        ChangeCityCameraMode(target, false);
        SetCityEditGridActive(false);
        SetCityEditContourActive(false);
        HudMgr::I().SetScreenArea(QEL::UI::ScreenArea::None);
    }
    // Comes last, when camera, grid and contours have been switched. A change to None does nothing
    // but store the state and fire this.
    EventMgr::I().FireEvent(this, Event::TEventCityPlayStateChange{.State = state});
}

void CityMgr::OnEntityCreateOrUpdate(const Event::TEventRCityEntityCreateOrUpdate& event)
{
    // Creation and update are treated alike, because an entity can be found in Placing at either.
    RefreshPlayStateWhenEntityChanged(event.Entity, false);
}

void CityMgr::OnEntityDelete(const Event::TEventRCityEntityDelete& event)
{
    // The flag makes the removal of a Placing entity end the mode, where an update of the same
    // entity would start it.
    RefreshPlayStateWhenEntityChanged(event.Entity, true);
}

} // namespace Q7::ScriptGame::City

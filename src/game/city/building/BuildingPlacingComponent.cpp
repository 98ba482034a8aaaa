/*
 * Keeps a building's tint, dock rectangle, collider size and arrows in step with its moves and
 * state changes. A state change first sets up or takes down the collider and arrows, then follows
 * the same path as a move through OnPlacePositionChanged, which places the dock rectangle and
 * recolours the building when its place state differs. IsPlacing, which reads the state stored in
 * L, decides most of these steps. The arrows load asynchronously, so the load checks the state
 * again when it returns.
 */
#include "game/city/building/BuildingPlacingComponent.h"

#include "actors/actor/QELActor.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Destroy.h"
#include "game/audio/CityAudioModule.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/entity/EntityRenderComponent.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "script/graphics/GraphicsDefine.h"
#include "script/settings/ClientConfig.h"

namespace Q7::ScriptGame::City {
namespace {

const ClientConfig::Building& Settings()
{
    return SingletonConfig<ClientConfig>::I()->BuildingCfg;
}

} // namespace

void BuildingPlacingComponent::OnPositionChanged()
{
    if (const Ref<ScriptCore::QELActor> actor = Actor()) {
        OnPlacePositionChanged(actor->position());
    }
}

// Takes the move path even without a move, because tint and dock rectangle depend on the state
// too: on leaving Placing the check yields None, which restores white and the default layer.
// IsPlacing looks at L->State and not at curr, so L must already hold the new state here.
void BuildingPlacingComponent::OnEntityStateChange(CityEntityState curr, CityEntityState prev)
{
    RefreshPlacing(curr, prev);
    if (L) {
        OnPlacePositionChanged(L->PlaceInfo.CenterPosition());
    }
}

// Leaves the arrows to OnUnload, but marks the building gone so that a load still under way
// destroys what it brings.
void BuildingPlacingComponent::OnDestroy()
{
    m_IsGone = true;
    PutBackDockRect();
}

void BuildingPlacingComponent::OnUnload()
{
    m_IsGone = true;
    PutBackDockRect();
    if (m_PlacingArrows) {
        engine::Destroy(m_PlacingArrows);
        m_PlacingArrows = nullptr;
    }
}

void BuildingPlacingComponent::PutBackDockRect()
{
    const Ref<ScriptCore::QELActor> actor = Actor();
    // RefreshDockRectPosition moved the rectangle under the actor's node; this hangs it under the
    // actor's transform again. A second call, from OnUnload after OnDestroy, only sets the same
    // parent.
    if (m_DockRect && actor && actor->ActorTransform()) {
        m_DockRect->SetParent(actor->ActorTransform(), true);
    }
}

void BuildingPlacingComponent::OnPlacePositionChanged(Vector3 position)
{
    // Done on every move, since the rectangle must follow even while the state stays the same. The
    // colour is touched only when the state flips, for example once when a drag goes from
    // buildable ground to unbuildable.
    RefreshDockRectPosition();
    const BuildingPlaceState state = CheckBuildingPlaceState(position);
    if (state != m_PlaceState) {
        m_PlaceState = state;
        RefreshBuildableColor(state);
    }
}

BuildingPlaceState BuildingPlacingComponent::CheckBuildingPlaceState(Vector3 position) const
{
    if (!IsPlacing()) {
        return BuildingPlaceState::None;
    }
    return CityBlockMgr::I().IsBuildable(PlaceAt(position), nullptr) ? BuildingPlaceState::Enable
                                                                     : BuildingPlaceState::Disable;
}

void BuildingPlacingComponent::RefreshPlacing(CityEntityState curr, CityEntityState prev)
{
    // A change between two states that are both not Placing matches neither branch and leaves
    // collider and arrows alone.
    if (curr == CityEntityState::Placing) {
        SetupPlacingState(true);
    } else if (prev == CityEntityState::Placing) {
        SetupPlacingState(false);
    }
}

void BuildingPlacingComponent::SetupPlacingState(bool placing)
{
    const Ref<engine::BoxCollider> box = R ? R->Collider().As<engine::BoxCollider>() : nullptr;
    // The unscaled size is kept once, before the first scaling, and both branches start from it.
    // With a width of 2 and a scale of 1.5, each placing gives 3; scaling the current size would
    // give 4.5 if placing were set up twice in a row.
    if (box && !m_ColliderSize) {
        m_ColliderSize = box->Size;
    }
    if (placing) {
        if (box) {
            box->Size = *m_ColliderSize * Settings().PlacingColliderScale;
        }
        // A placing that ends and starts again during a load finds m_LoadingArrows set and uses
        // that load's arrows, so no second set is requested.
        if (!m_PlacingArrows && !m_LoadingArrows) {
            LoadArrows();
        }
        return;
    }
    if (box) {
        box->Size = *m_ColliderSize;
    }
    if (m_PlacingArrows) {
        engine::Destroy(m_PlacingArrows);
        m_PlacingArrows = nullptr;
    }
}

Task<> BuildingPlacingComponent::LoadArrows()
{
    m_LoadingArrows = true;
    const Ref<engine::Node> arrows = co_await QEL::ResourceMgr::LoadGameObjectAsync(
        QEL::ToDisplayKeyAssetPath(BuildArrowDisplayKey, QEL::DisplayKeyType::Prefab));
    // Cleared before the null test, so that a failed load can be tried again at the next placing.
    m_LoadingArrows = false;
    if (!arrows) {
        co_return;
    }
    const Ref<ScriptCore::QELActor> actor = Actor();
    // Placing has ended, or the building is gone, while the arrows were on their way.
    if (m_IsGone || !IsPlacing() || m_PlacingArrows || !actor || !actor->ActorNode()) {
        engine::Destroy(arrows);
        co_return;
    }
    m_PlacingArrows = arrows;
    arrows->SetParent(actor->ActorNode(), false);
    arrows->SetLocalPosition(Vector3(0, ArrowsHeight, 0));
    arrows->SetLocalRotation(Quaternion::Identity);
    arrows->SetLocalScale(Vector3::One);
    arrows->SetActive(true);
    if (const Ref<EntityRenderComponent> render = RenderComponent()) {
        render->SetMaterialsChanged();
    }
}

void BuildingPlacingComponent::RefreshDockRectPosition()
{
    const Ref<ScriptCore::QELActor> actor = Actor();
    if (!actor || !actor->ActorTransform()) {
        return;
    }
    // Searched for on each call until it is found, then kept.
    if (!m_DockRect) {
        if (const Ref<engine::Node> dock = actor->FindTransformInChild("DockRect")) {
            dock->SetParent(actor->ActorNode(), true);
            m_DockRect = dock;
        }
    }
    if (!m_DockRect) {
        return;
    }
    if (!IsPlacing()) {
        m_DockRect->SetActive(false);
        return;
    }
    const PlaceInfo place = PlaceAt(actor->position());
    const std::optional<PlaceInfo> docked = CityBlockMgr::I().CheckBuildable(place, Settings().DockingBlockRange);
    // Without a docked place the position falls back to the raw one, and the rectangle is hidden
    // at the end.
    const PlaceInfo& chosen = docked ? *docked : place;
    m_DockRect->SetPosition(chosen.CenterPosition());
    // Start cells are compared, not world positions, so moves within a cell stay silent: going
    // from start (4, 7) to (5, 7) sounds once, and further moves that still choose (5, 7) do not.
    if (chosen.StartPos() != m_LastDockRectStart) {
        m_LastDockRectStart = chosen.StartPos();
        Audio::CityAudioModule::OnDockRectPosChange();
    }
    m_DockRect->SetActive(docked.has_value());
}

void BuildingPlacingComponent::RefreshBuildableColor(BuildingPlaceState state)
{
    const Ref<EntityRenderComponent> render = RenderComponent();
    if (!render) {
        return;
    }
    switch (state) {
    case BuildingPlaceState::Enable:
        render->SetMaterialsColor(Settings().PlacingColor);
        render->SetRenderLayer(GraphicsDefine::LayerBuildingStatus());
        break;
    case BuildingPlaceState::Disable:
        render->SetMaterialsColor(Settings().UnbuildableColor);
        render->SetRenderLayer(GraphicsDefine::LayerBuildingStatus());
        break;
    case BuildingPlaceState::None:
        render->SetMaterialsColor(Color(1, 1, 1, 1));
        render->SetRenderLayer(GraphicsDefine::LayerDefault);
        break;
    }
}

// Dereferences L without a test, so callers check IsPlacing first, which is false without L.
PlaceInfo BuildingPlacingComponent::PlaceAt(Vector3 position) const
{
    return PlaceInfo::CreatePlaceInfoByPosition(position, L->CfgID(), L->PlaceInfo.Direction);
}

Ref<EntityRenderComponent> BuildingPlacingComponent::RenderComponent()
{
    // Tried again on each call until R exists and has the component.
    if (!m_RenderComponent && R) {
        m_RenderComponent = R->GetComponent<EntityRenderComponent>();
    }
    return m_RenderComponent;
}

bool BuildingPlacingComponent::IsPlacing() const
{
    return L && L->State == CityEntityState::Placing;
}

} // namespace Q7::ScriptGame::City

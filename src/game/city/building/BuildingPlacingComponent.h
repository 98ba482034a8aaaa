#pragma once

#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "game/city/entity/CityEntityComponent.h"

#include <optional>

namespace engine {
class Node;
} // namespace engine

namespace Q7::ScriptGame::City {

class EntityRenderComponent;
class PlaceInfo;

enum class BuildingPlaceState : int32_t
{
    None = 0,
    Enable = 1,
    Disable = 2,
};

/// A building being placed: its tint says whether it can stand where it is, the dock rectangle marks where a release
/// would put it (with a sound for each new cell), its collider grows for the finger, and arrows show that it can be
/// moved. Main thread only.
class BuildingPlacingComponent : public CityEntityComponent
{
public:
    static constexpr int32_t BuildArrowDisplayKey = 1511000032;
    static constexpr float ArrowsHeight = 0.5F;

    void OnPositionChanged() override;
    void OnEntityStateChange(CityEntityState curr, CityEntityState prev) override;
    void OnDestroy() override;
    void OnUnload() override;

    void OnPlacePositionChanged(Vector3 position);
    BuildingPlaceState CheckBuildingPlaceState(Vector3 position) const;
    void RefreshPlacing(CityEntityState curr, CityEntityState prev);
    void SetupPlacingState(bool placing);
    void RefreshDockRectPosition();
    void RefreshBuildableColor(BuildingPlaceState state);

    BuildingPlaceState PlaceState() const { return m_PlaceState; }
    void SetPlaceState(BuildingPlaceState state) { m_PlaceState = state; }
    const Ref<engine::Node>& PlacingArrows() const { return m_PlacingArrows; }
    const Ref<engine::Node>& DockRect() const { return m_DockRect; }

private:
    Task<> LoadArrows();
    /// The footprint at a world position, with the building's kind and current direction.
    PlaceInfo PlaceAt(Vector3 position) const;
    Ref<EntityRenderComponent> RenderComponent();
    bool IsPlacing() const;
    void PutBackDockRect();

    BuildingPlaceState m_PlaceState = BuildingPlaceState::None;
    Ref<engine::Node> m_PlacingArrows;
    bool m_LoadingArrows = false;
    bool m_IsGone = false;
    Ref<engine::Node> m_DockRect;
    Ref<EntityRenderComponent> m_RenderComponent;
    std::optional<Vector3> m_ColliderSize;
    Vector2Int m_LastDockRectStart;
};

} // namespace Q7::ScriptGame::City

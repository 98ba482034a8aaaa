#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "game/city/entity/CityEntityComponent.h"
#include "game/city/menu/CloverOperate.h"

#include <cstdint>
#include <optional>

namespace Q7::ScriptGame::City {

/// The operation menu of one building: it opens on selection or while the building is being placed, stands beside the
/// footprint, follows a building being placed, and closes on a tap outside the ring. Main thread.
class BuildingCloverComponent final : public CityEntityComponent
{
public:
    BuildingCloverComponent();

    void OnSelected(bool isSelect, bool isClick) override;
    void OnPositionChanged() override;
    void OnEntityStateChange(CityEntityState curr, CityEntityState prev) override;
    void OnDestroy() override;
    void OnUnload() override { RemoveClover(); }

    /// The buttons for the building's state now; none without any.
    std::optional<CloverOperates> CloverOperates() const;
    /// Closes the menu and opens it again; without buttons given, those of the state.
    void CreateOrUpdateClover(const std::optional<City::CloverOperates>& operates = std::nullopt);
    void OpenClover(const City::CloverOperates& operates);
    void RemoveClover();
    void RefreshCloverOperate();
    Vector3 GetCloverPos() const;
    int64_t GetCloverWidgetId() const { return m_Clover; }
    void TryHideClover();
    /// The building was tapped again while selected: its open ring is judged again as at its opening.
    void OnTappedAgain();
    void OnClickCloverEmpty(Vector2 screenPosition);

    bool IsSelected() const { return m_IsSelected; }

private:
    Vector3 FootprintCentre() const;

    bool m_IsSelected = false;
    int64_t m_Clover = 0;
    City::CloverOperates m_CloverPlaceable;
    City::CloverOperates m_CloverNotPlaceable;
    City::CloverOperates m_CloverPlaceableWithRotate;
    City::CloverOperates m_CloverNotPlaceableWithRotate;
};

} // namespace Q7::ScriptGame::City

#pragma once

#include "game/city/entity/RCityEntity.h"
#include "support/play/PlayTest.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sandbox {
class City;
}

namespace Q7::ScriptGame::City {
class RBuilding;
}

namespace test {

/// The whole client in its city, whose buildings a player opens through the rings that a tap on them raises.
class CityPlayTest : public PlayTest
{
protected:
    /// Boots and plays until the HUD shows over a city whose hall stands.
    void EnterCity();

    /// The city's first building of that type, or none.
    static base::Ptr<Q7::ScriptGame::City::RCityEntity> Building(int32_t cfgId);
    /// Taps the building, then the button of its ring that stands for `button`.
    void TapRing(int32_t cfgId, int32_t button);
    /// Plays until `spot` finds a point, and the same one in the frame after, so that a tap there lands where the
    /// point was found: the camera and what stands at the point are at rest. Answers that point.
    base::Vector2 StillPointOf(const std::function<std::optional<base::Vector2>()>& spot);
    /// The button of the building's open ring that stands for `button`. Throws when no ring is open or it lacks it.
    static base::Ref<engine::Node> RingButton(const base::Ptr<Q7::ScriptGame::City::RCityEntity>& building,
                                              int32_t button);
    /// The building that the player is placing, or none.
    static base::Ptr<Q7::ScriptGame::City::RCityEntity> Ghost();
    static base::Vector2 ScreenOf(base::Vector3 world);

    /// The buildings of a kind that the server knows, in the order they were made.
    static std::vector<base::Ptr<Q7::ScriptGame::City::RBuilding>> Built(std::int32_t kind);
    /// Opens the build menu and picks the building of that kind: answers its ghost, which follows the finger.
    base::Ptr<Q7::ScriptGame::City::RBuilding> StartPlacing(std::int32_t kind);
    static bool CanConfirm(const base::Ptr<Q7::ScriptGame::City::RCityEntity>& building);
    /// Places a cabin where the menu puts it and confirms it; answers the site once the server has it.
    base::Ptr<Q7::ScriptGame::City::RBuilding> ConfirmACabin();

    /// The widgets that show over the city (bubbles, rings and names), by the names of their templates.
    static std::multiset<std::string> ShownWidgets();
    /// No kind of widget shows more often than it did before.
    static void ExpectNoneDoubled(const std::multiset<std::string>& before, const std::multiset<std::string>& after);

    /// Runs `action` on the server's city of this player.
    void OnCity(const std::function<void(sandbox::City&)>& action);
    /// Who works at the building, as the client knows it.
    static std::vector<int64_t> Allotted(int64_t building);
};

} // namespace test

#pragma once

#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cspb {
class CityUnitInfo;
}

namespace test {

/// A test of city entities over a grid of sample footprints: the entity manager runs as a module, the actors load
/// models behind the resource facade, and each display key of `AddModel` names one such model.
class CityEntityTest : public CoreTest
{
public:
    explicit CityEntityTest(std::string_view tables = {});

    /// A model with a box collider on its root, under `displayKey`.
    base::Ref<engine::Node> AddModel(int displayKey, const std::string& name);
    /// A unit of the unit type named in the constants (for instance "Building"), standing at (x, z).
    static base::Ptr<cspb::CityUnitInfo> Unit(int64_t id, std::string_view unitType, int32_t cfgId, int x = 0,
                                              int z = 0);
    static int32_t UnitType(std::string_view name);

    /// Raises the city's scene-loaded event, as the enter-city flow does.
    static void LoadCityScene();

    BakedTables Tables;

protected:
    void TearDown() override;
};

} // namespace test

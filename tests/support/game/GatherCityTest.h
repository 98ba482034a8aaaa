#pragma once

#include "support/assets/AssetsTest.h"
#include "support/config/BakedTables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cspb {
class CityUnitInfo;
}

namespace test {

/// A test of the city's sea units on a real grid, with models from memory: the footprints are baked, `tables` gives
/// the rows, each sample key below names a model with a collider, and the game time and the entity manager run as
/// modules with the sea units' factories.
class GatherCityTest : public AssetsTest
{
public:
    static constexpr int GatherKey = 9101;
    static constexpr int BoxKey = 9102;
    static constexpr int RefugeeKey = 9103;
    static constexpr int SharkKey = 9104;
    static constexpr std::string_view DefaultFootprints =
        R"({"115801": {"BlockRect": [[17]]}, "115811": {"BlockRect": [[17, 17], [17, 17]]}})";

    explicit GatherCityTest(std::string_view tables) : m_TablesYaml(tables) {}

    /// `footprints` is the footprint file's JSON.
    void StartCity(std::string_view footprints = DefaultFootprints);
    /// A gather point of group `groupId` at (x, z).
    static base::Ptr<cspb::CityUnitInfo> GatherPoint(int64_t id, int64_t groupId, int32_t groupCfgId, int32_t cfgId,
                                                     int x, int z, int32_t storage = 100);
    /// Creates the unit's entities and loads its model.
    static void Create(const base::Ptr<cspb::CityUnitInfo>& unit);
    /// Raises the scene-loaded event, as entering the city does.
    static void LoadCityScene();

    std::optional<BakedTables> Tables;

protected:
    void TearDown() override;

private:
    /// A model with a collider on its root and these children.
    base::Ref<engine::Node> AddModel(int displayKey, const std::string& name,
                                     std::initializer_list<const char*> children,
                                     const char* folder = "Assets/Q7/Res/Model/Sea/");

    std::string m_TablesYaml;
};

} // namespace test

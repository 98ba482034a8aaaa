/*
 * Checks how an interaction record is chosen for a building level: first by the level's display
 * key, then by the kind of building, and null if neither matches. The records are made in the
 * test, while the levels and their keys come from baked rows.
 */
#include "config/tables/buildings.h"
#include "game/management/BuildingInteractionConfig.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

constexpr const char* kRows = R"yaml(
table BuildingLevel:
  columns: [BuildingID, Level, DisplayKey]
  rows:
    - [111802, 1, 1522021]
    - [111802, 2, 1522022]
    - [111803, 1, 1522031]
)yaml";

// Fills only the two fields that are searched and a name by which a test can tell which record it
// got.
BuildingInteractionInfo Record(std::int32_t type, std::int32_t key, std::string act)
{
    BuildingInteractionInfo info;
    info.BuildTypeId = type;
    info.DisplayKey = key;
    info.Info1.ActName = std::move(act);
    return info;
}

class BuildingInteraction : public test::CoreTest
{
protected:
    test::BakedTables Tables{kRows};
};

TEST_F(BuildingInteraction, ARecordIsFoundByTheLevelsDisplayKeyElseByItsKind)
{
    BuildingInteractionConfig config;
    config.InfoList = {Record(111802, 1522022, "first"), Record(111802, 0, "kind"), Record(111802, 1522022, "later")};
    const auto actOf = [&](std::int32_t levelId) {
        // A missing record comes back as null and is turned into "none", so every case can be
        // compared as text.
        const BuildingInteractionInfo* info = config.GetByBuildingLevelCfgId(levelId);
        return info ? info->Info1.ActName : "none";
    };
    const std::int32_t first = XCfg::BuildingLevel::I().GroupByBuildingIDLevel(111802, 1)->Id;
    const std::int32_t second = XCfg::BuildingLevel::I().GroupByBuildingIDLevel(111802, 2)->Id;
    const std::int32_t hut = XCfg::BuildingLevel::I().GroupByBuildingIDLevel(111803, 1)->Id;
    // The same key twice: the later record wins. A key of its own missing: the first record of the kind.
    EXPECT_EQ(actOf(second), "later");
    // Level 1 has key 1522021, which no record carries, so the search falls back to kind 111802.
    // That gives "first", the earliest in the list, and not "kind", whose key is 0.
    EXPECT_EQ(actOf(first), "first");
    // No record has either this level's key or its kind 111803.
    EXPECT_EQ(actOf(hut), "none");
    EXPECT_EQ(config.GetByDisplayKey(1522099), nullptr);
    EXPECT_EQ(config.GetByBuildingTypeId(111803), nullptr);
}

} // namespace
} // namespace Q7::ScriptGame

#include "config/store/AutoRelease.h"
#include "config/store/ConfigSet.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/common.h"
#include "config/tables/policies.h"
#include "config/tables/quests.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/singleton/SingletonConfig.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <functional>
#include <vector>

namespace Q7::ScriptGame {
namespace {

using XCfg::RssIDType;

constexpr std::int64_t kHammer = 11110042;
const std::string kListener = "test";

Ptr<cspb::Asset> Record(std::int64_t id, std::int64_t val)
{
    Ptr<cspb::Asset> asset = New<cspb::Asset>();
    asset->ID = id;
    asset->val = val;
    return asset;
}

class PlayerAssets : public test::CoreTest
{
protected:
    void SetUp() override
    {
        PlayerAssetMgr::I().Init();
        EventMgr::I().RegisterEvent(kListener, [this](const TEventPlayerAssetChange& event) {
            Changes.push_back({});
            for (const Ptr<cspb::Asset>& asset : event.ChangeAssets) {
                Changes.back().emplace_back(asset->ID, asset->val);
            }
        });
        EventMgr::I().RegisterEvent<TEventPlayerAssetNtf>(kListener, [this] { ++FullSets; });
    }

    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        PlayerAssetMgr::I().DeInit();
        CoreTest::TearDown();
    }

    static void Online(std::vector<Ptr<cspb::Asset>> assets)
    {
        Ptr<cspb::OnlineAssetNtf> ntf = New<cspb::OnlineAssetNtf>();
        ntf->assets = std::move(assets);
        MessageMgr::HandleMessage(ntf);
    }

    static void Change(std::vector<Ptr<cspb::Asset>> assets)
    {
        Ptr<cspb::AssetChangeNtf> ntf = New<cspb::AssetChangeNtf>();
        ntf->assets = std::move(assets);
        MessageMgr::HandleMessage(ntf);
    }

    static PlayerAssetMgr& Assets() { return PlayerAssetMgr::I(); }

    std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> Changes;
    int FullSets = 0;
};

TEST_F(PlayerAssets, ResourcesAndItemsGoToTheirStores)
{
    Online({Record(RssIDType::RssIDWood, 350), Record(kHammer, 2), Record(11140099, 5)});

    EXPECT_EQ(FullSets, 1);
    EXPECT_EQ(Assets().GetPlayerRssNum(RssIDType::RssIDWood), 350);
    EXPECT_EQ(Assets().GetPlayerItem(kHammer)->val, 2);
    // Only the eight named resources are resources; an owned item counts nothing there.
    EXPECT_EQ(Assets().GetPlayerRssNum(kHammer), 0);
    EXPECT_EQ(Assets().GetPlayerItem(11140099)->val, 5);
    EXPECT_FALSE(Assets().GetPlayerRss(11140099));
    // Items first, then resources.
    std::vector<std::int64_t> ids;
    for (const Ptr<cspb::Asset>& asset : Assets().GetPlayerAsset()) {
        ids.push_back(asset->ID);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{kHammer, 11140099, RssIDType::RssIDWood}));
}

TEST_F(PlayerAssets, ChangesAreReportedAsDifferences)
{
    Online({Record(RssIDType::RssIDWood, 350)});
    Change({Record(RssIDType::RssIDWood, 230), Record(kHammer, 3), Record(RssIDType::RssIDWood, 230)});

    using Entries = std::vector<std::pair<std::int64_t, std::int64_t>>;
    ASSERT_EQ(Changes.size(), 1);
    // Spent wood, a new item at its full amount, then the same total again.
    EXPECT_EQ(Changes[0], (Entries{{RssIDType::RssIDWood, -120}, {kHammer, 3}, {RssIDType::RssIDWood, 0}}));
    EXPECT_EQ(Assets().GetPlayerRssNum(RssIDType::RssIDWood), 230);
}

TEST_F(PlayerAssets, ALaterFullSetKeepsWhatItLeavesOut)
{
    Online({Record(RssIDType::RssIDWood, 350), Record(kHammer, 2)});
    Online({Record(RssIDType::RssIDWood, 10)});

    EXPECT_EQ(FullSets, 2);
    EXPECT_EQ(Assets().GetPlayerRssNum(RssIDType::RssIDWood), 10);
    EXPECT_EQ(Assets().GetPlayerAsset(kHammer)->val, 2);
}

TEST_F(PlayerAssets, EnoughCountsAnUnknownAssetAsNone)
{
    Online({Record(RssIDType::RssIDIron, 5)});

    EXPECT_TRUE(Assets().CheckEnoughAsset(kHammer, 0));
    EXPECT_FALSE(PlayerItemMgr::I().IsEnough(*Record(kHammer, 0)));
    EXPECT_TRUE(Assets().CheckEnoughAsset(RssIDType::RssIDIron, 5));
    EXPECT_FALSE(Assets().CheckEnoughAsset(RssIDType::RssIDIron, 6));
    EXPECT_TRUE(Assets().CheckEnoughAsset(nullptr));
    const std::vector<Ptr<cspb::Asset>> needs{Record(RssIDType::RssIDIron, 5), Record(kHammer, 1)};
    EXPECT_FALSE(Assets().CheckEnoughAsset(&needs));
    EXPECT_TRUE(Assets().CheckEnoughAsset(std::vector<XCfg::AssetCost>{}));
    EXPECT_FALSE(Assets().CheckEnoughAsset(std::vector<XCfg::AssetCost>{{RssIDType::RssIDIron, 6}}));
}

TEST_F(PlayerAssets, DroppingTheKeptRowsOrAllTheDesignerDataLeavesTheSettingsAssets)
{
    // The rows and the settings are forgotten through lists of their own: a drop of the one is no drop of the other.
    const Ptr<QEL::DisplayKeyMap> settings = New<QEL::DisplayKeyMap>();
    QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(settings);
    ConfigUtil::ForgetKeptRows();
    EXPECT_EQ(QEL::SingletonConfig<QEL::DisplayKeyMap>::I(), settings);
    Cfg::ConfigSet::Cleanup();
    EXPECT_EQ(QEL::SingletonConfig<QEL::DisplayKeyMap>::I(), settings);
}

TEST_F(PlayerAssets, ALogOutForgetsEverythingAndStopsListening)
{
    Online({Record(RssIDType::RssIDWood, 350)});
    Assets().DeInit();
    Online({Record(RssIDType::RssIDWood, 999)});
    Assets().Init();

    EXPECT_EQ(FullSets, 1);
    EXPECT_EQ(Assets().GetPlayerRssNum(RssIDType::RssIDWood), 0);
}

TEST_F(PlayerAssets, TheRowsOfAssetsShownEveryQuarterMinuteAreKeptUntilTheLogOutWhileTheTablesLetIdleOnesGo)
{
    // The tables let rows go that lie unread for ten seconds, and report as an error a table let go more than ten
    // times less than twenty seconds apart. Every cell that shows an asset asks for its row whenever its window opens.
    const test::BakedTables tables(R"yaml(
table Rss: {RssIDWood: {ShowName: LC_WOOD}}
table Item: {11110042: {ShowName: LC_HAMMER}}
)yaml");
    for (int shown = 0; shown < 14; ++shown) {
        const auto [wood, woodType] = ConfigUtil::GetAssetConfig(RssIDType::RssIDWood);
        const auto [hammer, hammerType] = ConfigUtil::GetAssetConfig(kHammer);
        ASSERT_TRUE(wood);
        ASSERT_TRUE(hammer);
        EXPECT_EQ(woodType, AssetConfigType::Rss);
        EXPECT_EQ(hammerType, AssetConfigType::Item);
        EXPECT_EQ(hammer->Id, kHammer);
        for (int second = 0; second < 15; ++second) {
            Step(1);
            Cfg::AutoRelease::Update();
        }
    }
    // A row that its table lacks is none, and so is an id outside the blocks.
    test::AllowError("not found");
    EXPECT_FALSE(ConfigUtil::GetAssetConfig(11110043).first);
    EXPECT_EQ(ConfigUtil::GetAssetConfig(42), std::make_pair(Ptr<XCfg::Asset>(), AssetConfigType::None));

    // A new log-in reads them afresh from their tables.
    const Ptr<XCfg::Asset> kept = ConfigUtil::GetAssetConfig(kHammer).first;
    Assets().DeInit();
    Assets().Init();
    const Ptr<XCfg::Asset> read = ConfigUtil::GetAssetConfig(kHammer).first;
    ASSERT_TRUE(read);
    EXPECT_NE(read, kept);
    EXPECT_EQ(read->Id, kHammer);
}

TEST_F(PlayerAssets, EveryKindOfRowThatTheLookupsKeepIsReadOnceAtAPlayersPaceUntilTheLogOut)
{
    // What a player sees every few seconds: an asset's cell, a worker's name on the HUD's comments or a worker's card,
    // a building's level row for its name, its bubble, its upgrade or the weather's and the rain's effects on it.
    // Each is read every quarter of a minute, which met the tables' report of its table when it was not kept.
    const test::BakedTables tables(R"yaml(
table Rss: {RssIDWood: {ShowName: LC_WOOD}}
table WorkerName: {7: {WorkerType: 1, Lc_name: LC_WORKER_NAME_7}}
table BuildingLevel: {3: {BuildingID: Dwelling, Level: 2, WorkerNum: 4}}
table WorkerComment: {9: {Typ: 1}}
table WorkerSchedule: {5: {State: 2, StartMinute: 0, EndMinute: 4}, 6: {State: 3, StartMinute: 4, EndMinute: 8}}
table WorkerStatusControl: {11: {BuildingID: Dwelling, Occupation: 2}}
table OccupationPriority: {12: {Occupation: 2, Priority: 3}}
table Policy: {13: {Typ: 1}}
table Chapter: {14: {Fort: 1}}
table ChapterQuest: {15: {ChapterID: 14}}
)yaml");
    struct Lookup
    {
        const char* Table;
        std::function<Ptr<Cfg::ICfg>()> Read;
    };
    const std::vector<Lookup> lookups{
        {"Rss", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetAssetConfig(RssIDType::RssIDWood).first); }},
        {"WorkerName", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetWorkerNameRow(7)); }},
        {"BuildingLevel",
         [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetBuildingLevelRow(XCfg::BuildingIDType::Dwelling, 2)); }},
        // The first level that gives a building that many workers' places, as the allotment's locked slots say.
        {"BuildingLevel by its workers",
         [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetBuildingLevelRowWithWorkers(XCfg::BuildingIDType::Dwelling, 4)); }},
        // The HUD's comments, the message board and a worker's report of the day.
        {"WorkerComment", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetWorkerCommentRow(9)); }},
        // The HUD's clock and its tip at each change of the day's part, and the schedule's window.
        {"WorkerSchedule by its state", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetWorkerScheduleRowOfState(3)); }},
        {"WorkerSchedule", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetWorkerScheduleRow(5)); }},
        // What a building's workers do, and who boards a boat first, for the worker windows and the sea's crews.
        {"WorkerStatusControl",
         [] {
             return Ptr<Cfg::ICfg>(ConfigUtil::GetWorkerStatusControlRowOfBuilding(XCfg::BuildingIDType::Dwelling));
         }},
        {"OccupationPriority", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetOccupationPriorityRow(2)); }},
        // The HUD's quest, its chapter's window and the conditions that ask how far the chapters are.
        {"Chapter", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetChapterRow(14)); }},
        {"ChapterQuest", [] { return Ptr<Cfg::ICfg>(ConfigUtil::GetChapterQuestRow(15)); }},
        // The windows that list a whole table each time they open: the schedule, the decrees, the build menu.
        {"every WorkerSchedule",
         [] {
             const auto& rows = ConfigUtil::GetAllRows<XCfg::WorkerSchedule>();
             return rows.size() == 2 ? Ptr<Cfg::ICfg>(rows.back()) : nullptr;
         }},
        {"every Policy",
         [] {
             const auto& rows = ConfigUtil::GetAllRows<XCfg::Policy>();
             return rows.size() == 1 ? Ptr<Cfg::ICfg>(rows.front()) : nullptr;
         }},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.Table);
        for (int shown = 0; shown < 14; ++shown) {
            ASSERT_TRUE(lookup.Read());
            for (int second = 0; second < 15; ++second) {
                Step(1);
                Cfg::AutoRelease::Update();
            }
        }
        // A new log-in reads the row afresh from its table.
        const Ptr<Cfg::ICfg> kept = lookup.Read();
        Assets().DeInit();
        Assets().Init();
        const Ptr<Cfg::ICfg> read = lookup.Read();
        ASSERT_TRUE(read);
        EXPECT_NE(read, kept);
    }
    // A row that its table lacks is none, asked of its table each time.
    EXPECT_FALSE(ConfigUtil::GetWorkerNameRow(8));
    EXPECT_FALSE(ConfigUtil::GetBuildingLevelRow(XCfg::BuildingIDType::Dwelling, 3));
    EXPECT_FALSE(ConfigUtil::GetBuildingLevelRowWithWorkers(XCfg::BuildingIDType::Dwelling, 5));
    EXPECT_FALSE(ConfigUtil::GetWorkerScheduleRowOfState(4));
    ASSERT_TRUE(ConfigUtil::GetWorkerScheduleRowOfState(2));
    EXPECT_EQ(ConfigUtil::GetWorkerScheduleRowOfState(2)->Id, 5);
    ASSERT_TRUE(ConfigUtil::GetWorkerStatusControlRowOfBuilding(XCfg::BuildingIDType::Dwelling));
    EXPECT_EQ(ConfigUtil::GetWorkerStatusControlRowOfBuilding(XCfg::BuildingIDType::Dwelling)->Occupation, 2);
    const auto level = ConfigUtil::GetBuildingLevelRow(XCfg::BuildingIDType::Dwelling, 2);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Id, 3);
    EXPECT_EQ(level->Level, 2);
}

} // namespace
} // namespace Q7::ScriptGame

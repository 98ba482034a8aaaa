/*
 * Drives city buildings through their life with the real entity, building and queue managers,
 * while models come from memory and server messages are made by hand. A test sends a queue state,
 * creates a unit from a record, steps frames so that pending loads arrive, and then looks at the
 * building's state, its models and its components. Several tests leave out the frames on purpose,
 * so that a model is still on its way when the building changes or disappears. The fixture counts
 * finish effects and writes outgoing requests down as text. Besides the stages, the tests cover
 * the joints between neighbours, board heights, bubbles, placing and sound.
 */
#include "actors/RegisterTypes.h"
#include "actors/actor/ActorMgr.h"
#include "actors/actor/QELActor.h"
#include "actors/effects/EffectManager.h"
#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/audio/AudioConfig.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/GameAudioMgr.h"
#include "game/city/CityEvents.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/BuildingBubbleComponent.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/building/BuildingModelComponent.h"
#include "game/city/building/BuildingPlacingComponent.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/building/FloatPhysics.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/building/RPaddleWheel.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/EntityRenderComponent.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherModule.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "map/RegisterTypes.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "protocol/messages/player_info.h"
#include "protocol/messages/queue.h"
#include "script/settings/ClientConfig.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/game/BuildQueues.h"
#include "support/game/CityGridTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame::City {
namespace {

using S = CityEntityState;
using cspb::PlayerQueueState;
using testing::ElementsAre;

// Key of the building site: its different path kinds hold the stage models and the fence, which
// SetUp fills in one by one.
constexpr int32_t kSite = 1521002;
constexpr int32_t kHouseKey1 = 1522021;
constexpr int32_t kHouseKey2 = 1522022;
constexpr int32_t kHouse = XCfg::BuildingIDType::Dwelling;
constexpr int32_t kHut = XCfg::BuildingIDType::BuildingHut;
// The name under which SetUp registers its listener and TearDown removes it; both must use the
// same one.
const char* const kListener = "BuildingSceneTest";

// Levels 2 and 3 of the dwelling share a display key, so that an upgrade between them has no new
// model to load, while 1 to 2 changes it. Only the wheel's level 3 has a cost, 30 wood. There is a
// single build queue, so one busy queue is enough to hold back further requests.
constexpr const char* kRows = R"yaml(
table Building:
  Dwelling: {Size: [3, 3], DisplayKey: 1521002, ClickAudio: click_house, FocusAudio: focus_house}
  BuildingHut: {Size: [3, 3], DisplayKey: 1521002, FocusAudio: focus_hut}
  PaddleWheel: {Size: [3, 3], DisplayKey: 1521002}
table BuildingLevel:
  columns: [BuildingID, Level, DisplayKey, UpgradeCost]
  rows:
    - [PaddleWheel, 2, 1522021]
    - [PaddleWheel, 3, 1522021, {RssIDWood: 30}]
    - [Dwelling, 1, 1522021]
    - [Dwelling, 2, 1522022]
    - [Dwelling, 3, 1522022]
    - [BuildingHut, 1, 1522021]
table Queue:
  1: {Typ: QueueType.Build}
)yaml";

constexpr const char* kFootprints =
    R"({"111802": {"BlockRect": [[1, 4, 1], [4, 9, 4], [1, 4, 1]]}, "111803": {"BlockRect": [[1, 4, 1], [4, 9, 4], [1, 4, 1]]}})";

/// Buildings on a grid of 3 x 3 footprints, with models from memory: the render entities, their components and the
/// building manager run as in the city.
class BuildingSceneTest : public test::CityGridTest
{
protected:
    // The display key map has to exist before the first AddModel call, which writes into it, and
    // the modules have to be registered before the scene event at the end, which reaches them
    // through ModuleMgr.
    void SetUp() override
    {
        cspb::RegisterTypes();
        QEL::Map::RegisterTypes();
        ScriptCore::RegisterActorTypes();
        StartGrid(kFootprints);
        Tables.emplace(kRows);
        QEL::ResourceMgr::Install(Resources);
        ScriptCore::ActorMgr::Init({});
        QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(New<QEL::DisplayKeyMap>());
        AddModel(kHouseKey1, "House1", true);
        AddModel(kHouseKey2, "House2", true);
        // Key 0 makes AddModel store the prefab without entering it in the map. The returned path
        // can then go into a kind other than Prefab, which is how one key comes to hold five
        // different models.
        Paths(kSite).Icon = AddModel(0, "Preparing", false);
        Paths(kSite).Image = AddModel(0, "Ready", false);
        Paths(kSite).Prefab = AddModel(0, "Frame", false);
        Paths(kSite).Profile = AddModel(0, "Walls", false);
        Paths(kSite).Spine = AddModel(0, "Fence", false);
        AddModel(BuildingPlacingComponent::BuildArrowDisplayKey, "Arrows", false);
        const Ptr<ClientConfig> config = New<ClientConfig>();
        // Pure green and pure red make the two placing tints easy to tell apart, and the scale of
        // 1.5 shows up directly in the size of a collider that is 1 otherwise.
        config->BuildingCfg = {.PlacingColor = Color(0, 1, 0, 1),
                               .UnbuildableColor = Color(1, 0, 0, 1),
                               .DockingBlockRange = 2,
                               .PlacingColliderScale = 1.5F};
        QEL::SingletonConfig<ClientConfig>::Set(config);
        AddModel(BuildingModelComponent::BuildCompleteEffectDisplayKey, "Confetti", false, "Assets/Q7/Res/Effect/");
        AddModel(BuildingModelComponent::WorkerReadyBuildEffectDisplayKey, "Dust", false, "Assets/Q7/Res/Effect/");

        ModuleMgr& modules = ModuleMgr::I();
        modules.Register(QEL::GameTime::I());
        modules.Register(EffectManager::I());
        modules.Register(Queue::PlayerQueueMgr::I());
        modules.Register(CityEntityMgr::I());
        modules.Register(CityBuildingMgr::I());
        LUnitAllotMgr::I().Init(nullptr);
        PlayerAssetMgr::I().Init();
        modules.OnEvent<QEL::ISceneLoadedEvent>(std::string("Q7_City_01"));
        // Counts the finish effects, so that a test can tell one effect from none or from two.
        EventMgr::I().RegisterEvent(kListener, [this](const Event::TEventBuildOrUpgradeFinishEffect&) { ++Finishes; });
        // Sees the messages that pass through MessageMgr and keeps only create and upgrade
        // requests, as short text that a test can compare whole. Other messages leave no trace in
        // Sent.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* create = dynamic_cast<const cspb::CreateBuildingReq*>(&message)) {
                Sent.push_back(Format("create {0} at {1},{2} turned {3} within {4}", create->info->buildingCfgID,
                                      create->info->pos->X, create->info->pos->Z, create->info->dir, create->timeout));
            }
            if (const auto* upgrade = dynamic_cast<const cspb::UpgradeBuildingReq*>(&message)) {
                Sent.push_back(Format("upgrade {0} within {1}", upgrade->buildingID, upgrade->timeout));
            }
            return false;
        };
    }

    void TearDown() override
    {
        // The handler and the listener both capture this fixture, so they are removed first,
        // before anything below can send a message or fire an event into it.
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        PlayerAssetMgr::I().DeInit();
        LUnitAllotMgr::I().DeInit();
        // The modules are cleaned while the key map, the client config and the tables are still in
        // place; those are taken away only afterwards, and the base class ends last.
        ModuleMgr::I().CleanAll();
        ScriptCore::ActorMgr::DeInit();
        QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(nullptr);
        QEL::SingletonConfig<ClientConfig>::Set(nullptr);
        Tables.reset();
        CityGridTest::TearDown();
    }

    // Hands out a reference into the shared map, so assigning to a field changes what later loads
    // find. AddModel also calls it with keys that have no entry yet.
    static QEL::DisplayPath& Paths(int32_t key) { return QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[key]; }

    /// A model with a renderer; a finished one also with the collider, the body and the dock mark.
    std::string AddModel(int32_t displayKey, const std::string& name, bool finished,
                         const std::string& folder = "Assets/Q7/Res/Model/")
    {
        const std::string path = folder + name + ".prefab";
        const Ptr<engine::Node> model = New<engine::Node>(name);
        // The renderer sits on a child node and not on the root, so code that looks for it has to
        // search the children, as ShowsModel does.
        engine::Node::Create("Mesh", model.Get())->AddComponent<engine::MeshRenderer>();
        if (finished) {
            model->AddComponent<engine::BoxCollider>();
            // Without this the body would be pulled down while frames are stepped, and the
            // positions and heights the tests read would drift.
            model->AddComponent<engine::RigidBody>()->UseGravity = false;
            engine::Node::Create("DockRect", model.Get());
        }
        Resources->Add(path, model);
        if (displayKey != 0) {
            Paths(displayKey).Prefab = path;
        }
        return path;
    }

    // Makes a record of the kind the server sends. The default for the last argument describes a
    // finished building; Create describes one that is still being built for the first time.
    static Ptr<cspb::CityUnitInfo> Unit(int64_t id, int32_t cfgId, int x, int z, int32_t level,
                                        cspb::UnderBuildingType under = cspb::UnderBuildingType::Default)
    {
        const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
        unit->unitID = id;
        unit->unitType = XCfg::CityUnitType::I().Building();
        unit->cfgID = cfgId;
        unit->pos = New<cspb::Coord>();
        unit->pos->X = x;
        unit->pos->Z = z;
        unit->property = New<cspb::CityPropertyUnion>();
        unit->property->building = New<cspb::CityBuildingProp>();
        unit->property->building->level = level;
        unit->property->building->underBuildingType = under;
        return unit;
    }

    /// Makes the building and waits for its model.
    Ref<RBuilding> Build(const Ptr<cspb::CityUnitInfo>& unit)
    {
        // The queue state must be sent before this call when the building is to start on a site,
        // because the new entity takes its state from the record and the queue together.
        CityEntityMgr::I().CreateEntity(unit, true);
        const Ref<RBuilding> building = CityEntityMgr::I().OneRCityEntity<RBuilding>(unit->unitID);
        // The model loads over several frames, so the scene object is null at first. The two extra
        // frames after it give the components and a first stage model time to settle.
        RunUntil([&] { return building->SceneObject() != nullptr; });
        StepFrames(2);
        return building;
    }

    // Reports the state of the one build queue. Since it is the same queue on each call, a new
    // message replaces what the last one said. The tests pass type "1" for a new building, "2" for
    // an upgrade, and "0" with user 0 when the queue is released.
    static void SendQueue(PlayerQueueState state, int64_t user, const std::string& type, int64_t startTs = 0,
                          int64_t endTs = 0)
    {
        const Ptr<cspb::PlayerQueue> queue = test::BuildQueue(1, 1, state, user, startTs, endTs);
        queue->ext["Type"] = type;
        test::NotifyQueues({queue});
    }

    // Plays the server's part at the end of the work. With a level it reports a finished upgrade,
    // without one a finished creation.
    static void Finish(int64_t id, std::optional<int32_t> level = std::nullopt)
    {
        if (level) {
            const Ptr<cspb::UpgradeBuildingFinishNtf> ntf = New<cspb::UpgradeBuildingFinishNtf>();
            ntf->buildingID = id;
            ntf->level = *level;
            MessageMgr::HandleMessage(ntf);
        } else {
            const Ptr<cspb::CreateBuildingFinishNtf> ntf = New<cspb::CreateBuildingFinishNtf>();
            ntf->buildingID = id;
            MessageMgr::HandleMessage(ntf);
        }
        // The queue is released after the finish notification. The other way round, the building
        // would be refreshed from a record that still says it is under construction.
        SendQueue(PlayerQueueState::Idle, 0, "0");
    }

    static Ref<BuildingModelComponent> Models(const Ref<RBuilding>& building)
    {
        return building->GetComponent<BuildingModelComponent>();
    }

    /// The name of the stage model under the actor, or "" when there is none.
    static std::string Stage(const Ref<RBuilding>& building)
    {
        const Ref<engine::Node> stage = Models(building)->BuildDisplayModel();
        return stage ? stage->Name : "";
    }

    /// The nodes under the actor whose names begin so: stages, or the finished model.
    static int CountUnder(const Ref<RBuilding>& building, const std::string& prefix)
    {
        int count = 0;
        // Looks only at direct children of the actor's node. A fence hangs under the finished
        // model, so it is not counted here.
        for (const Ptr<engine::Node>& child : building->Actor->ActorNode()->Children()) {
            count += child->Name.starts_with(prefix) ? 1 : 0;
        }
        return count;
    }

    /// Whether the finished model's renderers draw.
    static bool ShowsModel(const Ref<RBuilding>& building)
    {
        // The search includes disabled renderers, since a hidden model is one of the two answers.
        // The finished model must have loaded already, or there is no scene object to ask.
        return building->SceneObject()->GetComponentInChildren<engine::MeshRenderer>(true)->Enabled();
    }

    // Optional so that the tables can be installed in the middle of SetUp and removed at a chosen
    // point of TearDown, not with the fixture's own construction and destruction.
    std::optional<test::BakedTables> Tables;
    int Finishes = 0;
    std::vector<std::string> Sent;
};

TEST_F(BuildingSceneTest, ANewBuildingGoesThroughItsStagesAndOneFinishEffect)
{
    // Sent before the building exists, so that it starts out with its worker preparing and not in
    // a later state.
    SendQueue(PlayerQueueState::Preparing, 50, "1");
    const Ref<RBuilding> building = Build(Unit(50, kHouse, 10, 10, 1, cspb::UnderBuildingType::Create));
    EXPECT_EQ(building->State(), S::WorkerPreparing);
    EXPECT_THAT(Stage(building), testing::StartsWith("Preparing"));
    // The finished model is loaded from the beginning but kept hidden, so finishing only has to
    // switch its renderers on.
    EXPECT_FALSE(ShowsModel(building));

    CityBuildingMgr::I().BuildReady(50);
    StepFrames(2);
    EXPECT_EQ(building->State(), S::ReadyToBuild);
    EXPECT_THAT(Stage(building), testing::StartsWith("Ready"));

    // Half of the build time is still to come: the frame; the stage stays while the state does.
    const int64_t now = QEL::GameTime::I().Time();
    // The window is 10000 ms long with 1000 ms of it gone. The timer therefore has a maximum of
    // 10000, stands near 1000 and shows 9 whole seconds left.
    SendQueue(PlayerQueueState::Working, 50, "1", now - 1000, now + 9000);
    StepFrames(2);
    EXPECT_EQ(building->State(), S::Build);
    EXPECT_THAT(Stage(building), testing::StartsWith("Frame"));
    const BuildUpgradeModelStruct& timer = WidgetModelAdapter::I().BuildUpgradeModel;
    EXPECT_FLOAT_EQ(timer.GetMaxProgressValue(50), 10000);
    // The clock runs on while frames are stepped, so the progress is compared with a margin of 100
    // ms.
    EXPECT_NEAR(timer.GetCurrentProgressValue(50), 1000, 100);
    EXPECT_EQ(timer.GetNum(50), 9);

    Finish(50);
    StepFrames(2);
    EXPECT_EQ(building->State(), S::Normal);
    EXPECT_EQ(Stage(building), "");
    EXPECT_TRUE(ShowsModel(building));
    EXPECT_EQ(Finishes, 1);
    // The finish notification also changes the record itself, so a later refresh does not put the
    // building back on its site.
    EXPECT_EQ(building->Building()->BuildingInfo()->underBuildingType, cspb::UnderBuildingType::Default);
}

TEST_F(BuildingSceneTest, AStageThatArrivesTooLateIsDropped)
{
    SendQueue(PlayerQueueState::Preparing, 51, "1");
    const Ref<RBuilding> building = Build(Unit(51, kHouse, 10, 10, 1, cspb::UnderBuildingType::Create));
    const Ref<BuildingModelComponent> models = Models(building);
    // A stage that a later one replaces before it arrives is dropped.
    models->ChangeBuildDisplayModel(Paths(kSite).Image);
    // No frame is stepped between the two calls, so the first model cannot have arrived when the
    // second is asked for.
    models->ChangeBuildDisplayModel(Paths(kSite).Prefab);
    StepFrames(3);
    EXPECT_THAT(Stage(building), testing::StartsWith("Frame"));
    // Counting the nodes catches a stage that was loaded and left under the actor although it is
    // no longer the current one.
    EXPECT_EQ(CountUnder(building, "Ready"), 0);
    EXPECT_EQ(CountUnder(building, "Preparing"), 0);
    EXPECT_EQ(CountUnder(building, "Frame"), 1);

    // So is one that arrives after the building is finished.
    models->ChangeBuildDisplayModel(Paths(kSite).Profile);
    // The walls asked for just above are still loading when the finish arrives, so their arrival
    // has to notice that the site is gone.
    Finish(51);
    StepFrames(3);
    EXPECT_EQ(building->State(), S::Normal);
    EXPECT_EQ(Stage(building), "");
    EXPECT_EQ(CountUnder(building, "Walls"), 0);
    EXPECT_EQ(CountUnder(building, "Frame"), 0);
    EXPECT_TRUE(ShowsModel(building));
    EXPECT_EQ(Finishes, 1);
}

TEST_F(BuildingSceneTest, AnUpgradeShowsTheFenceBesideTheModelAndThenTheNextLevelsModel)
{
    const Ref<RBuilding> building = Build(Unit(52, kHouse, 10, 10, 1));
    ASSERT_EQ(building->State(), S::Normal);
    EXPECT_EQ(Finishes, 0) << "a building that comes finished plays nothing";

    SendQueue(PlayerQueueState::Preparing, 52, "2");
    StepFrames(2);
    EXPECT_EQ(building->State(), S::UpgradePreparing);
    // The fence belongs to the ready and upgrading states; while the workers are still preparing,
    // the building looks as it did before.
    EXPECT_FALSE(Models(building)->FenceModel());
    CityBuildingMgr::I().BuildReady(52);
    StepFrames(2);
    EXPECT_EQ(building->State(), S::UpgradeReady);
    ASSERT_TRUE(Models(building)->FenceModel());
    // As a child of the finished model the fence moves with it, and it has to be gone once the
    // next level's model takes over.
    EXPECT_EQ(Models(building)->FenceModel()->Parent(), building->SceneObject());
    EXPECT_TRUE(ShowsModel(building));

    const int64_t now = QEL::GameTime::I().Time();
    SendQueue(PlayerQueueState::Working, 52, "2", now, now + 10000);
    StepFrames(2);
    EXPECT_EQ(building->State(), S::Upgrading);

    Finish(52, 2);
    StepFrames(2);
    EXPECT_EQ(building->State(), S::Normal);
    EXPECT_THAT(building->SceneObject()->Name, testing::StartsWith("House2"));
    EXPECT_FALSE(Models(building)->FenceModel());
    EXPECT_EQ(Models(building)->NormalDisplayKey(), kHouseKey2);
    EXPECT_EQ(Finishes, 1);
    // The dock mark is part of the prefab, so finding it shows that the whole new model came in
    // and not just its mesh.
    EXPECT_TRUE(building->SceneObject()->Find("DockRect"));
}

TEST_F(BuildingSceneTest, AFenceThatArrivesAfterTheUpgradeIsDroppedAndALevelOfTheSameModelKeepsIt)
{
    const Ref<RBuilding> building = Build(Unit(53, kHouse, 10, 10, 2));
    // Kept to compare identity later: the test wants the very same node after the upgrade, not an
    // equal copy loaded again.
    const Ref<engine::Node> model = building->SceneObject();
    SendQueue(PlayerQueueState::Preparing, 53, "2");
    CityBuildingMgr::I().BuildReady(53);
    // The state changes at once, without a frame, while the fence is only asked for. Finishing
    // right after this leaves the fence on its way.
    ASSERT_EQ(building->State(), S::UpgradeReady);
    Finish(53, 3);
    StepFrames(3);
    EXPECT_EQ(building->State(), S::Normal);
    EXPECT_FALSE(Models(building)->FenceModel());
    EXPECT_EQ(building->SceneObject(), model) << "level 3 has the model of level 2";
    // FenceModel being null is not enough, since a late fence could still hang under the model
    // without being remembered, so the children are searched too.
    for (const Ptr<engine::Node>& child : model->Children()) {
        EXPECT_FALSE(child->Name.starts_with("Fence"));
    }
    EXPECT_TRUE(ShowsModel(building));
}

TEST_F(BuildingSceneTest, AStageThatArrivesAfterTheBuildingIsGoneIsDestroyed)
{
    SendQueue(PlayerQueueState::Preparing, 54, "1");
    const Ref<RBuilding> building = Build(Unit(54, kHouse, 10, 10, 1, cspb::UnderBuildingType::Create));
    Models(building)->ChangeBuildDisplayModel(Paths(kSite).Profile);
    // The entity goes while the walls are still loading, so there is no actor left to put them
    // under when they arrive.
    CityEntityMgr::I().DeleteEntity(54, false);
    StepFrames(3);
    // A model without a parent would stand at the top of the scene, which is why the roots are
    // searched.
    for (const Ref<engine::Node>& root : engine::SceneManager::AllRoots()) {
        EXPECT_FALSE(root->Name.starts_with("Walls"));
    }
}

TEST_F(BuildingSceneTest, ABubbleStandsOverTheFootprintByItsWidth)
{
    const Ref<RBuilding> building = Build(Unit(55, kHouse, 10, 20, 1));
    const Ref<BuildingBubbleComponent> bubbles = building->GetComponent<BuildingBubbleComponent>();
    // The footprint is 3 wide, which has no offset of its own; the hall's 12 and the houses' 5 have theirs.
    EXPECT_EQ(bubbles->BubblePosition(), Vector3(10, 0.8F, 20));
    // The building stays 3 wide and only borrows another width's entry. With that of 12 the bubble
    // moves 2.5 along x and z and stands at 3; with that of 5 it moves 0.5 and stands at 1.
    bubbles->m_SizeToOffset[3] = bubbles->m_SizeToOffset.at(12);
    EXPECT_EQ(bubbles->BubblePosition(), Vector3(12.5F, 3, 22.5F));
    bubbles->m_SizeToOffset[3] = bubbles->m_SizeToOffset.at(5);
    EXPECT_EQ(bubbles->BubblePosition(), Vector3(10.5F, 1, 20.5F));
}

TEST_F(BuildingSceneTest, ReleasingAQueueRefreshesItsLastUserOnce)
{
    SendQueue(PlayerQueueState::Preparing, 56, "1");
    const Ref<RBuilding> building = Build(Unit(56, kHouse, 10, 10, 1, cspb::UnderBuildingType::Create));
    // Without the finish notification the released queue turns the record back to its own word.
    building->Building()->BuildingInfo()->underBuildingType = cspb::UnderBuildingType::Default;
    int updates = 0;
    EventMgr::I().RegisterEvent("updates", [&](const Event::TEventCityEntityUpdate&) { ++updates; });
    SendQueue(PlayerQueueState::Idle, 0, "0");
    EXPECT_EQ(building->Building()->State, S::Normal);
    EXPECT_EQ(updates, 1);
    // The record now says it is under construction again, so a second refresh would show in the
    // state. Neither the state nor the count changes, because the queue has already let go of its
    // user.
    building->Building()->BuildingInfo()->underBuildingType = cspb::UnderBuildingType::Create;
    SendQueue(PlayerQueueState::Idle, 0, "0");
    EXPECT_EQ(building->Building()->State, S::Normal);
    EXPECT_EQ(updates, 1);
    EventMgr::I().UnregisterEvent("updates");
}

TEST_F(BuildingSceneTest, RequestsGoOutOnlyWhenTheHutHasABuilderAndAQueueIsIdle)
{
    test::AllowError("fullResPath does not exist");
    cspb::Coord pos;
    pos.X = 30;
    pos.Z = 40;
    CityBuildingMgr::I().RequestCreateBuilding(kHouse, pos, BlockDirection::Positive_X);
    EXPECT_TRUE(Sent.empty()) << "no hut";

    // A hut alone is not enough; the message that follows assigns worker 900 to it for building
    // work.
    Build(Unit(57, kHut, 20, 20, 1));
    const Ptr<cspb::WorkerAssignedNtf> allot = New<cspb::WorkerAssignedNtf>();
    allot->info = {New<cspb::WorkerAssignedInfo>()};
    allot->info[0]->unitID = 57;
    allot->info[0]->workType = XCfg::WorkerWorkType::I().Building();
    allot->info[0]->workerIDs = {900};
    MessageMgr::HandleMessage(allot);
    // User 99 is no building of this test. It only occupies the single queue, so the upgrade is
    // held back although the hut has its builder.
    SendQueue(PlayerQueueState::Working, 99, "1");
    CityBuildingMgr::I().RequestUpgradeBuilding(57);
    EXPECT_TRUE(Sent.empty()) << "no idle queue";

    SendQueue(PlayerQueueState::Idle, 0, "0");
    CityBuildingMgr::I().RequestCreateBuilding(kHouse, pos, BlockDirection::Positive_X);
    CityBuildingMgr::I().RequestUpgradeBuilding(57);
    // Both requests leave on the one idle queue, because sending a request does not occupy it;
    // only a queue message changes its state. The number 1 after "turned" is the direction
    // Positive_X.
    EXPECT_THAT(Sent, ElementsAre("create 111802 at 30,40 turned 1 within 30000", "upgrade 57 within 30000"));
}

TEST_F(BuildingSceneTest, FinishedNeighboursAreTiedOnceAndOneStillBuiltTiesItselfWhenItIsDone)
{
    // Three footprints side by side along x: the middle one is still being built.
    const Ref<RBuilding> west = Build(Unit(60, kHouse, 10, 10, 1));
    SendQueue(PlayerQueueState::Preparing, 61, "1");
    const Ref<RBuilding> middle = Build(Unit(61, kHouse, 13, 10, 1, cspb::UnderBuildingType::Create));
    const Ref<RBuilding> east = Build(Unit(62, kHouse, 16, 10, 1));
    // The flag says that a building has taken its turn at tying, not that it found a neighbour:
    // west is connected here and still has no joint.
    EXPECT_TRUE(west->PhysicsConnected());
    EXPECT_FALSE(middle->PhysicsConnected());
    EXPECT_TRUE(west->SceneObject()->GetComponents<engine::SpringJoint>().empty());
    EXPECT_TRUE(east->SceneObject()->GetComponents<engine::SpringJoint>().empty());

    Finish(61);
    StepFrames(2);
    EXPECT_TRUE(middle->PhysicsConnected());
    // Both joints sit on the middle building, which was the last to finish and tied itself to west
    // and east. Each pair is tied from one side only.
    EXPECT_EQ(middle->SceneObject()->GetComponents<engine::SpringJoint>().size(), 2U);
    EXPECT_TRUE(FloatPhysics::I().Pairs().Exist(west->SceneObject(), middle->SceneObject()));

    // Removing west must drop its pair but leave the joint from the middle to the east, which is
    // counted next.
    CityEntityMgr::I().DeleteEntity(60, false);
    EXPECT_FALSE(FloatPhysics::I().Pairs().Exist(west->SceneObject(), middle->SceneObject()));
    EXPECT_EQ(FloatPhysics::I().JointsTowards(east->SceneObject()), 1U);
    CityEntityMgr::I().DeleteEntity(61, false);
    CityEntityMgr::I().DeleteEntity(62, false);
    EXPECT_EQ(FloatPhysics::I().Pairs().Count(), 0U);
}

TEST_F(BuildingSceneTest, WorkersStandOnTheBoardAtItsTiltAndOverWaterAtZero)
{
    const Ref<RBuilding> building = Build(Unit(63, kHouse, 10, 10, 1));
    // The building covers 10 to 13 on both axes, so 11.5 is its centre. A level board stands at
    // 0.6; at 30.5 there is no building, and the height is 0.
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(11.5F, 11.5F), 0.6F);
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(30.5F, 30.5F), 0);
    // Tilted by 30 degrees about z through its centre (11.5, 0, 11.5): the point one unit along x is taken onto the
    // plane along the board's own up, cos 30 along it, which stands sin 30 times that high.
    building->SceneObject()->SetRotation(Quaternion::Euler(0, 0, 30));
    // For 30 degrees this is 0.5 times 0.866, about 0.433. The comparison below takes the absolute
    // value, so it does not matter which side of the board goes up.
    const float rise = std::sin(std::numbers::pi_v<float> / 6) * std::cos(std::numbers::pi_v<float> / 6);
    EXPECT_NEAR(std::abs(FloatPhysics::I().GetBoardHeight(12.5F, 11.5F) - 0.6F), rise, 1e-4F);
}

TEST_F(BuildingSceneTest, AWorkerThatStaysOnItsCellMeetsTheBoardThatIsBuiltOrTakenAwayUnderIt)
{
    // The probe keeps the cell's occupant from one frame to the next, as a worker's figure does.
    FloatPhysics::BoardProbe probe;
    // The first call fills the probe with an empty cell and the second asks again with it filled,
    // so the building that comes next has to get past a remembered answer.
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(11.5F, 11.5F, probe), 0);
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(11.5F, 11.5F, probe), 0);
    Build(Unit(65, kHouse, 10, 10, 1));
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(11.5F, 11.5F, probe), 0.6F);
    // Another point of the same cell, 11 on both axes, so the probe does not get a new answer
    // merely because the worker changed cells.
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(11.7F, 11.2F, probe), 0.6F);
    CityEntityMgr::I().DeleteEntity(65, false);
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(11.7F, 11.2F, probe), 0);
    // A different building on the same cell: the probe must not hold on to the one that was
    // deleted, nor to the emptiness after it.
    Build(Unit(66, kHouse, 10, 10, 1));
    EXPECT_FLOAT_EQ(FloatPhysics::I().GetBoardHeight(11.7F, 11.2F, probe), 0.6F);
}

TEST_F(BuildingSceneTest, TheWheelAsksForWhatItNeedsAndForgetsItWithItsBubble)
{
    test::AllowError("fullResPath does not exist");
    // The cast gives null if the manager made a plain building for this type, so it is checked
    // before the wheel's own methods are used.
    const Ref<RPaddleWheel> wheel = Build(Unit(64, XCfg::BuildingIDType::PaddleWheel, 10, 10, 2)).As<RPaddleWheel>();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->State(), S::RepairPrepare);
    // The step from level 2 to 3 costs 30 wood and none has been received yet, so wood is what the
    // wheel asks for.
    EXPECT_EQ(wheel->CurrentNeedRssId(), XCfg::RssIDType::RssIDWood);
    EXPECT_EQ(wheel->TryClick(), CityEntityClickOptions::Selected | CityEntityClickOptions::Clickable);

    // Once the wood is there the repair bubble takes the resource's place, and the resource is forgotten with it, so
    // that a later step that needs wood again asks for it.
    const Ptr<cspb::AssetChangeNtf> change = New<cspb::AssetChangeNtf>();
    change->assets = {New<cspb::Asset>()};
    change->assets[0]->ID = XCfg::RssIDType::RssIDWood;
    // Exactly the cost, so this also shows that having just enough counts as enough.
    change->assets[0]->val = 30;
    MessageMgr::HandleMessage(change);
    EXPECT_EQ(wheel->CurrentNeedRssId(), 0);

    SendQueue(PlayerQueueState::Preparing, 64, "2");
    StepFrames(2);
    EXPECT_EQ(wheel->State(), S::UpgradePreparing);
    // While the upgrade is being prepared the wheel does not take a click, unlike in the repair
    // state above.
    EXPECT_EQ(wheel->TryClick(), CityEntityClickOptions::None);
    CityEntityMgr::I().DeleteEntity(64, false);
    EXPECT_EQ(wheel->BubbleId(), 0);
}

TEST_F(BuildingSceneTest, ABuildingBeingPlacedShowsItsArrowsAndTintAndDropsArrowsThatComeAfterItIsPlaced)
{
    const Ptr<cspb::CityUnitInfo> unit = Unit(65, kHouse, 30, 30, 1);
    // Marks the unit as the client's own and still being placed, which puts the building in the
    // Placing state instead of Normal.
    unit->IsClientUnit = true;
    unit->property->building->IsPlacing = true;
    const Ref<RBuilding> building = Build(unit);
    ASSERT_EQ(building->State(), S::Placing);
    const Ref<BuildingPlacingComponent> placing = building->GetComponent<BuildingPlacingComponent>();
    EXPECT_TRUE(placing->PlacingArrows());
    // Open water, with no board beside it: the building could not stand there.
    EXPECT_EQ(placing->PlaceState(), BuildingPlaceState::Disable);
    EXPECT_EQ(building->GetComponent<EntityRenderComponent>()->MaterialColor(), Color(1, 0, 0, 1));
    // The collider's unit size times the scale of 1.5 from the client config; it has to return to
    // 1 once the building is placed.
    EXPECT_EQ(building->Collider().As<engine::BoxCollider>()->Size, Vector3(1.5F, 1.5F, 1.5F));

    // The entity is updated from the same record, changed in place. The change takes effect only
    // with the UpdateEntity call.
    unit->property->building->IsPlacing = false;
    CityEntityMgr::I().UpdateEntity(unit);
    StepFrames(2);
    EXPECT_FALSE(placing->PlacingArrows());
    EXPECT_EQ(placing->PlaceState(), BuildingPlaceState::None);
    EXPECT_EQ(building->GetComponent<EntityRenderComponent>()->MaterialColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(building->Collider().As<engine::BoxCollider>()->Size, Vector3::One);

    // Placed again and at once no more: the arrows that were on their way are destroyed when they arrive.
    unit->property->building->IsPlacing = true;
    // Both updates run before a frame is stepped, so the arrows asked for by the first are still
    // loading when the second ends the placing.
    CityEntityMgr::I().UpdateEntity(unit);
    unit->property->building->IsPlacing = false;
    CityEntityMgr::I().UpdateEntity(unit);
    StepFrames(3);
    EXPECT_FALSE(placing->PlacingArrows());
    // PlacingArrows could be null while a late node still hangs under the actor, so the nodes are
    // counted as well.
    EXPECT_EQ(CountUnder(building, "Arrows"), 0);
}

TEST_F(BuildingSceneTest, ABuildingSoundsItsClickAndFocusAndRestartsItsLoopWhenTheRainChangesItsSwitch)
{
    QEL::SingletonConfig<QEL::AudioConfig>::Set(New<QEL::AudioConfig>());
    QEL::GameAudio::Init();
    // The audio manager is not among the modules of SetUp and joins only here, after the scene
    // event sent there. That is why the event is sent once more below.
    ModuleMgr::I().Register(Audio::GameAudioMgr::I(), true);
    Weather::WeatherModule::I().CurrentWeather = WeatherUtils::WeatherType::Normal;
    ModuleMgr::I().OnEvent<QEL::ISceneLoadedEvent>(std::string("Q7_City_01"));
    const Ref<RBuilding> house = Build(Unit(1, kHouse, 10, 10, 1));
    const Ref<RBuilding> hut = Build(Unit(2, kHut, 20, 10, 1));
    EventMgr::I().FireEvent(kListener, TEventOnAllotDataChange{.UnitIds = {1, 2}});
    // The hut has no builder, so its switch says "no". The same event names the house as well, but
    // its switch stays empty, since this one concerns huts only.
    EXPECT_EQ(engine::Audio::GetSwitch("buildinghut_worker", hut->SceneObject()), "no");
    EXPECT_EQ(engine::Audio::GetSwitch("buildinghut_worker", house->SceneObject()), "");

    // Sounds posted while the buildings were made are left out; only events from this index on are
    // compared.
    const size_t before = engine::Audio::PostedEvents().size();
    house->TryClick();
    house->OnSelectedByInput(true, true);
    // The event carries no weather of its own, so the current weather has to be set before it is
    // fired.
    Weather::WeatherModule::I().CurrentWeather = WeatherUtils::WeatherType::SmallRain;
    EventMgr::I().FireEvent(kListener, TEventWeatherChange{});
    std::vector<std::string> posted;
    for (size_t i = before; i < engine::Audio::PostedEvents().size(); ++i) {
        posted.push_back(engine::Audio::PostedEvents()[i].Name);
    }
    // Other sounds may be posted in between, so only the presence of these two is required here;
    // the exact counts follow.
    EXPECT_THAT(posted, testing::IsSupersetOf({"Play_click_house", "Play_focus_house"}));
    EXPECT_EQ(engine::Audio::GetSwitch("weather_check", house->SceneObject()), "rain");
    // The hut was not selected and has no focus loop playing, so the rain does not reach its
    // switch.
    EXPECT_EQ(engine::Audio::GetSwitch("weather_check", hut->SceneObject()), "");
    // The loop plays on with the new switch, so it started again after the first time.
    EXPECT_EQ(std::ranges::count(posted, "Play_focus_house"), 2);
    // The expected order is play on selection, then stop and play again for the rain: two starts
    // and one stop, which leaves one loop running.
    EXPECT_EQ(std::ranges::count(posted, "Stop_focus_house"), 1);
    QEL::GameAudio::DeInit();
}

} // namespace
} // namespace Q7::ScriptGame::City

/*
 * Drives the shark controller on a city grid that holds at most one obstacle, and checks its view
 * of obstacles, its steering and its movement. The obstacle goes through the entity manager and
 * writes itself into the grid, where the collision checks find it. Movement is fed by a scripted
 * strategy that answers one frame after it is asked, so the tests can watch the shark both while
 * it waits and after the answer. SetUp starts the city and sets the building factory before a test
 * adds an obstacle.
 */
#include "game/city/sea/SharkCtrl.h"

#include "config/tables/city.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/ICityEntityFactory.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "protocol/messages/city.h"
#include "support/base/ExpectedErrors.h"
#include "support/game/GatherCityTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Q7::ScriptGame::City {
namespace {

/// An obstacle that writes its footprint and itself into the grid, as buildings do.
class LObstacle final : public LCityEntity
{
public:
    void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo) override
    {
        // The base has to store the record first, because Pos() and ID() read from it. The
        // argument has been moved from after this line, so the position is taken through Pos().
        LCityEntity::OnCreate(std::move(unitInfo));
        SetPlaceInfo(City::PlaceInfo(Pos()->X, Pos()->Z, BlockDirection::Positive_Z, 115899), false);
    }

protected:
    void OnSetPlaceInfo() override
    {
        CityBlockMgr::I().SetBlockInfo(PlaceInfo, CityBlockMgr::CityMapId);
        CityBlockMgr::I().SetBlockIdData(PlaceInfo, ID(), false, CityBlockMgr::CityMapId);
    }
};

class RObstacle final : public RCityEntity
{};

/// Answers after a frame: a path, none, or a failure.
class ScriptedStrategy final : public MoveStrategy
{
public:
    Task<float> NextPathAsync(Vector3 /*currentPos*/, std::shared_ptr<std::vector<Vector3>> result) override
    {
        ++Asked;
        // Waiting a frame keeps the request open after the call returns, which is what lets a test
        // see the shark thinking.
        co_await engine::NextFrame();
        // The flag is read after the wait, so a test can still change the outcome of a request
        // that is already running.
        if (Fail) {
            throw std::runtime_error("no way through");
        }
        *result = Path;
        co_return 1.0f;
    }

    int Asked = 0;
    bool Fail = false;
    std::vector<Vector3> Path;
};

class SharkTest : public test::GatherCityTest
{
protected:
    SharkTest() : GatherCityTest("") {}

    void SetUp() override
    {
        // The outer list of a BlockRect runs along x and the inner one along z: four entries of
        // two cells for 115899 make the obstacle 4 wide and 2 deep.
        StartCity(R"({"115801": {"BlockRect": [[17]]}, "115899": {"BlockRect": [[9, 9], [9, 9], [9, 9], [9, 9]]}})");
        CityEntityMgr::I().SetFactory(&XCfg::CityUnitType::Building,
                                      New<CityEntityPairFactory>(CityEntityClassPair::Of<LObstacle, RObstacle>()));
        Shark = engine::Node::Create("Shark")->AddComponent<SharkCtrl>();
    }

    /// An obstacle of 4 by 2 cells from (10, 4): its centre is (12, 5).
    static void AddObstacle()
    {
        const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
        unit->unitID = 77;
        unit->unitType = XCfg::CityUnitType::I().Building();
        unit->cfgID = 111802;
        unit->pos = New<cspb::Coord>();
        unit->pos->X = 10;
        unit->pos->Z = 4;
        unit->property = New<cspb::CityPropertyUnion>();
        CityEntityMgr::I().CreateEntity(unit, false);
    }

    Ref<SharkCtrl> Shark;
};

TEST_F(SharkTest, AnObstacleFacesTheSharkWithTheSideItComesFrom)
{
    AddObstacle();
    ASSERT_EQ(CityEntityMgr::I().OneLCityEntity(77)->PlaceInfo.AreaRect(), RectInt(10, 4, 4, 2));
    Vector3 normal;
    // Heading east from (8, 5): the left side, normal -x.
    EXPECT_TRUE(Shark->GetCollisionNormal({8, 0, 5}, {1, 0, 0}, normal, 0));
    // The shark at x = 8 is west of the rectangle, which spans x from 10 to 14, and z = 5 lies
    // within its depth of 4 to 6.
    EXPECT_EQ(normal, Vector3::Left);
    // From above it, heading south: the upper side.
    EXPECT_TRUE(Shark->GetCollisionNormal({12.5f, 0, 9}, {0, 0, -1}, normal, 0));
    EXPECT_EQ(normal, Vector3::Forward);
    // In line with the centre: the lower side from below.
    EXPECT_TRUE(Shark->GetCollisionNormal({12, 0, 1}, {0, 0, 1}, normal, 0));
    EXPECT_EQ(normal, Vector3::Back);
    // Open water.
    EXPECT_FALSE(Shark->GetCollisionNormal({40, 0, 40}, {1, 0, 0}, normal, 25));

    Vector2Int cell;
    // Going east from x = 9, the first occupied cell begins at x = 10, and z = 4.5 falls into row
    // 4, hence the cell (10, 4).
    EXPECT_TRUE(SharkCtrl::CheckNotWater({9, 0, 4.5f}, {1, 0, 0}, 8, 1, cell));
    EXPECT_EQ(cell, Vector2Int(10, 4));
    // From x = 2 the edge at x = 10 is exactly 8 units ahead, and with a reach of 8 it is no
    // longer reported.
    EXPECT_FALSE(SharkCtrl::CheckNotWater({2, 0, 4.5f}, {1, 0, 0}, 8, 1, cell));
    // A cell changed directly in the grid blocks as well, with no entity behind it.
    CityBlockMgr::I().ChangeBlockInfo(5, 20, CityBlockInfo::Board);
    EXPECT_TRUE(SharkCtrl::CheckNotWater({0.5f, 0, 20.5f}, {1, 0, 0}, 8, 1, cell));
    EXPECT_EQ(cell, Vector2Int(5, 20));
}

TEST_F(SharkTest, ItSlidesAlongAFaceTowardsTheSideItLeansTo)
{
    Vector3 solve;
    Shark->ForwardAloneNormal(Vector3(1, 0, 0.5f).Normalized(), Vector3::Left, solve);
    // The result is a unit vector that runs along the face and tilts about 10 degrees away from
    // it: sin 10° is 0.17 and cos 10° is 0.98.
    EXPECT_NEAR(solve.x, -0.17f, 0.01f);
    EXPECT_NEAR(solve.z, 0.98f, 0.01f);
    // This heading is only about 6 degrees off the face's axis, against 27 above, and the slide
    // goes to negative z although z is still slightly positive.
    Shark->ForwardAloneNormal(Vector3(1, 0, 0.1f).Normalized(), Vector3::Left, solve);
    EXPECT_NEAR(solve.z, -0.98f, 0.01f);
    const Vector3 turned = SharkCtrl::TurnAboutY({0, 0, 1}, 90);
    EXPECT_NEAR(turned.x, 1, 1e-5f);
    EXPECT_NEAR(turned.z, 0, 1e-5f);
}

TEST_F(SharkTest, ItSpeedsUpAtItsAccelerationAndReachesAWaypointInsideSixUnits)
{
    const Ptr<ScriptedStrategy> strategy = New<ScriptedStrategy>();
    strategy->Path = {{30, 0, 6.5f}};
    Shark->GetNode()->SetPosition({30, 0, 0});
    Shark->GetNode()->SetForward({0, 0, 1});
    Shark->SetMoveStrategy(strategy);
    RunFor(0.34);
    // A speed of 5.1 after 0.34 seconds means an acceleration of 15 units per second squared.
    EXPECT_NEAR(Shark->CurrentMoveSpeed(), 5.1f, 0.16f);
    EXPECT_FALSE(Shark->IsThinking());
    // 6.5 units ahead at the start: once nearer than 6, the waypoint is passed.
    RunUntil([&] { return Shark->PathIndex() == 1; }, 2);
    // Squared lengths are compared, so 36 stands for the distance of 6.
    EXPECT_LT((Shark->GetNode()->Position() - Vector3(30, 0, 6.5f)).SqrMagnitude(), 36);
}

TEST_F(SharkTest, AFailedPathRequestLetsTheSharkAskAgain)
{
    const Ptr<ScriptedStrategy> strategy = New<ScriptedStrategy>();
    strategy->Fail = true;
    test::AllowError("no way through");
    Shark->GetNode()->SetPosition({60, 0, 60});
    Shark->SetMoveStrategy(strategy);
    EXPECT_TRUE(Shark->IsThinking());
    StepFrames(3);
    // A request ends one frame after it starts, so three frames leave room for a second one only
    // if the failure released the shark to ask again.
    EXPECT_GE(strategy->Asked, 2);
    strategy->Fail = false;
    strategy->Path = {{80, 0, 80}};
    StepFrames(3);
    EXPECT_FALSE(Shark->IsThinking());
    EXPECT_EQ(Shark->Path().size(), 1U);
}

} // namespace
} // namespace Q7::ScriptGame::City

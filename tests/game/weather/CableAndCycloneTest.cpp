/*
 * Tests a cable of particles and the closing of a storm, both moved by explicit time steps, so
 * that results follow from the number and length of the steps. A cable gets its ends and options
 * first, is started by one frame of the fixture, Step(), and is then moved by its own
 * Step(seconds). The cyclone is a singleton, set up with a distance, a closest distance and a
 * speed, and moved by Tick(seconds).
 */
#include "core/singleton/SingletonConfig.h"
#include "game/storm/CycloneConfig.h"
#include "game/storm/CycloneCtrl.h"
#include "game/weather/VerletCableSim.h"

#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "support/core/CoreTest.h"

#include <cmath>

namespace Q7::ScriptGame {
namespace {

using Cyclone::CycloneCtrl;

class CableAndCycloneTest : public test::CoreTest
{
protected:
    void SetUp() override { QEL::SingletonConfig<Cyclone::CycloneConfig>::Set(New<Cyclone::CycloneConfig>()); }
    void TearDown() override
    {
        QEL::SingletonConfig<Cyclone::CycloneConfig>::Set(nullptr);
        CoreTest::TearDown();
    }

    Ref<VerletCableSim> Cable(Vector3 from, Vector3 to)
    {
        const Ref<Node> start = Node::Create("Start");
        const Ref<Node> end = Node::Create("End");
        start->SetPosition(from);
        end->SetPosition(to);
        const Ref<VerletCableSim> cable = Node::Create("Cable")->AddComponent<VerletCableSim>();
        cable->StartObj = start;
        cable->EndObj = end;
        return cable;
    }

    // Looks for NaN in each coordinate; infinite values would pass.
    static bool AllNumbers(const VerletCableSim& cable)
    {
        return std::ranges::all_of(cable.Particles(), [](const VerletCableParticle& p) {
            return !std::isnan(p.Pos.x) && !std::isnan(p.Pos.y) && !std::isnan(p.Pos.z);
        });
    }
};

TEST_F(CableAndCycloneTest, ACableOfTheDefaultsHasElevenParticlesAndSegmentsOfTwentySixVertices)
{
    const Ref<VerletCableSim> cable = Cable({0, 10, 0}, {10, 10, 0});
    Step();
    // Eleven particles in a row are joined by ten constraints, one between each pair of
    // neighbours.
    EXPECT_EQ(cable->Particles().size(), 11U);
    EXPECT_EQ(cable->Constraints().size(), 10U);
    const Ptr<engine::Mesh>& mesh = cable->BuildSegmentMesh(3, 1);
    EXPECT_EQ(mesh->VertexCount(), 26);
    EXPECT_EQ(mesh->Triangles().size(), 78U);
}

TEST_F(CableAndCycloneTest, ACableLockedAtBothEndsSagsButHoldsWhileOneWithoutStiffnessFalls)
{
    const Ref<VerletCableSim> held = Cable({0, 10, 0}, {10, 10, 0});
    held->StartLocked = held->EndLocked = true;
    const Ref<VerletCableSim> loose = Cable({0, 10, 0}, {10, 10, 0});
    loose->StartLocked = loose->EndLocked = true;
    loose->Stiffness = 0;
    Step();
    // Ten simulated seconds. Index 5 is the middle of the eleven particles; without stiffness
    // nothing passes the hold of the locked ends on to it.
    for (int i = 0; i < 500; ++i) {
        held->Step(0.02F);
        loose->Step(0.02F);
    }
    const float heldMiddle = held->Particles()[5].Pos.y;
    EXPECT_LT(heldMiddle, 10);
    EXPECT_GT(heldMiddle, 0) << "the constraints keep it from falling far";
    EXPECT_LT(loose->Particles()[5].Pos.y, -100);
    EXPECT_FLOAT_EQ(held->Particles().front().Pos.y, 10);
}

TEST_F(CableAndCycloneTest, TwoParticlesAtOnePlaceDoNotSpoilTheCable)
{
    // With both ends at one point, neighbours start at distance zero, where dividing an offset by
    // its length would give NaN.
    const Ref<VerletCableSim> cable = Cable({0, 10, 0}, {0, 10, 0});
    cable->StartLocked = true;
    Step();
    for (int i = 0; i < 50; ++i) {
        cable->Step(0.02F);
    }
    EXPECT_TRUE(AllNumbers(*cable));
    EXPECT_LT(cable->Particles().back().Pos.y, 10) << "the free end falls";
}

TEST_F(CableAndCycloneTest, AFollowingEndIsDraggedToItsObject)
{
    const Ref<VerletCableSim> cable = Cable({0, 10, 0}, {10, 10, 0});
    cable->StartFollow = true;
    cable->EndLocked = true;
    Step();
    cable->StartObj->SetPosition({-5, 12, 0});
    cable->Step(0.02F);
    EXPECT_EQ(cable->Particles().front().Pos, Vector3(-5, 12, 0));
}

TEST_F(CableAndCycloneTest, TheCycloneClosesAtItsSpeedAndStopsAtItsClosestDistance)
{
    CycloneCtrl& cyclone = CycloneCtrl::I();
    cyclone.SetCycloneDistance(100, 20, 2);
    // 500 ticks of 0.02 s are 10 s, at speed 2 a way of 20: 100 becomes 80. The 100 s that follow
    // would cover 200, so the closest distance has to stop it.
    for (int i = 0; i < 500; ++i) {
        cyclone.Tick(0.02F);
    }
    EXPECT_EQ(cyclone.CurDistance(), 80);
    for (int i = 0; i < 5000; ++i) {
        cyclone.Tick(0.02F);
    }
    EXPECT_EQ(cyclone.CurDistance(), 20);
    EXPECT_FLOAT_EQ(cyclone.LeftDistance(), 20);
}

TEST_F(CableAndCycloneTest, ANearerStormClosesSlowlyToItsStart)
{
    CycloneCtrl& cyclone = CycloneCtrl::I();
    cyclone.SetCycloneDistance(100, 20, 2);
    for (int i = 0; i < 500; ++i) {
        cyclone.Tick(0.02F);
    }
    cyclone.SetCycloneDistance(60, 10, 4);
    const float left = cyclone.LeftDistance();
    EXPECT_NEAR(left, 80, 0.01) << "a running countdown keeps its distance";
    // Two seconds at the new speed of 4 would cover 8; while the storm is still beyond its new
    // start of 60, it moves only 1.
    cyclone.Tick(2);
    EXPECT_NEAR(cyclone.LeftDistance(), left - 1, 0.001) << "at half a unit a second";
}

TEST_F(CableAndCycloneTest, AHalfRoundsToTheEvenDistance)
{
    CycloneCtrl& cyclone = CycloneCtrl::I();
    cyclone.SetCycloneDistance(22.5F, 0, 1);
    // 22.5 - 1 is 21.5, between 21 and 22, and 22 is even. The next tick gives 20.5, which
    // rounding halves up would turn into 21.
    cyclone.Tick(1);
    EXPECT_EQ(cyclone.CurDistance(), 22) << "21.5";
    cyclone.Tick(1);
    EXPECT_EQ(cyclone.CurDistance(), 20) << "20.5";
}

} // namespace
} // namespace Q7::ScriptGame

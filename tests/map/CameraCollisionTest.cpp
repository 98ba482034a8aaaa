#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/camera/CollisionActions.h"
#include "map/data/MapData.h"
#include "support/map/MapLodTest.h"

namespace QEL::Map::test {
namespace {

/// The map camera over the sample world with its collision switched on, and colliders placed beside it on the
/// layer that the camera avoids.
class CameraCollisionTest : public MapLodTest
{
public:
    /// Makes the camera again with collision on: by probes, or by its own sphere.
    void SwitchCollisionOn(bool bySphere)
    {
        MapCameraMgr::Uninit();
        MapModule::settings().enableCameraCollision = true;
        MapModule::settings().useCameraPenetrationCollisionResolve = bySphere;
        if (bySphere) {
            CameraRoot->Find("MainCamera")->AddComponent<SphereCollider>()->Radius = 3;
        }
        MapCameraMgr::Init(MapRoot);
        LookAtFrom(900, 900, 50);
    }

    Ref<Node> Collider(const char* name, Vector3 at)
    {
        const Ref<Node> node = Node::Create(name, MapRoot);
        node->SetLayer(Layers::FromName("camera_collider"));
        node->SetPosition(at);
        return node;
    }

    /// The action's answer to a move of the camera by `move` from where it stands.
    template <class Action>
    Vector3 Resolve(Action& action, Vector3 move)
    {
        action.Update(CameraRoot->Position() + move);
        return action.enabled() ? action.GetTargetPosition() : CameraRoot->Position() + move;
    }
};

TEST_F(CameraCollisionTest, TheCameraRisesOverASlopeClimbsAWallAndMayNotComeDownWhileTouching)
{
    SwitchCollisionOn(false);
    const Ptr<CameraCollisionResolve> resolve = MapCameraMgr::FindAction<CameraCollisionResolve>();
    ASSERT_TRUE(resolve);
    EXPECT_EQ(resolve->triggers().size(), 8u);
    const Vector3 at = CameraRoot->Position();

    // Nothing near: the move passes.
    EXPECT_EQ(Resolve(*resolve, {3, 0, 0}), at + Vector3(3, 0, 0));
    EXPECT_FALSE(resolve->isTouching());

    // A slope tilted by 30 degrees just ahead along +z: a move of 4 across rises by 4 tan 30.
    const Ref<Node> slope = Collider("Slope", at + Vector3(0, -2, 6));
    slope->SetEulerAngles({-30, 0, 0});
    slope->AddComponent<BoxCollider>()->Size = {40, 1, 40};
    const Vector3 over = Resolve(*resolve, {0, 0, 4});
    EXPECT_TRUE(resolve->isTouching());
    EXPECT_NEAR(resolve->touchingSlope(), std::tan(30.0f * 3.14159265f / 180), 1e-3);
    EXPECT_NEAR(over.y, at.y + 4 * resolve->touchingSlope(), 1e-3);
    EXPECT_NEAR(over.z, at.z + 4, 1e-4);
    // Touching, it may not come down.
    EXPECT_EQ(Resolve(*resolve, {0, -2, 0}), at);
    slope->SetActive(false);

    // An upright wall ahead: the camera stays over its place and rises by the length of the move.
    Resolve(*resolve, {1, 0, 0});
    Collider("Wall", at + Vector3(0, 0, 5))->AddComponent<BoxCollider>()->Size = {40, 200, 1};
    const Vector3 climbed = Resolve(*resolve, {0, 0, 3});
    EXPECT_FLOAT_EQ(resolve->touchingSlope(), -1);
    EXPECT_NEAR(climbed.x, at.x, 1e-4);
    EXPECT_NEAR(climbed.z, at.z, 1e-4);
    EXPECT_NEAR(climbed.y, at.y + 3, 1e-4);

    // Above the map's highest collider, and while a move to a target runs, nothing is checked.
    const float top = TheMap->data()->maxCameraColliderHeight();
    EXPECT_EQ(Resolve(*resolve, {0, top, 3}), at + Vector3(0, top, 3));
    EXPECT_FALSE(resolve->isTouching());
    MapCameraMgr::DisableCameraCollisionCheck(true);
    EXPECT_EQ(Resolve(*resolve, {0, 0, 3}), at + Vector3(0, 0, 3));
    MapCameraMgr::DisableCameraCollisionCheck(false);
    EXPECT_NE(Resolve(*resolve, {0, 0, 3}), at + Vector3(0, 0, 3));
}

TEST_F(CameraCollisionTest, TheCamerasSphereIsPushedUpAndOutButNeverIntoTheGround)
{
    SwitchCollisionOn(true);
    const Ptr<CameraCollisionResolveSphereCollider> resolve =
        MapCameraMgr::FindAction<CameraCollisionResolveSphereCollider>();
    ASSERT_TRUE(resolve);
    EXPECT_FALSE(MapCameraMgr::FindAction<CameraCollisionResolve>());
    const Vector3 at = CameraRoot->Position();

    // A sphere below and beside: the camera leaves it upwards, to touch it from outside.
    const Ref<Node> hill = Collider("Hill", at + Vector3(4, -3, 0));
    hill->AddComponent<SphereCollider>()->Radius = 4;
    const Vector3 freed = Resolve(*resolve, {0, 0, 1});
    EXPECT_TRUE(resolve->enabled());
    EXPECT_NEAR((freed - hill->Position()).Magnitude(), 7, 1e-3);
    EXPECT_GT(freed.y, at.y);
    hill->SetActive(false);

    // A rock whose only way out lies below the ground: the camera keeps the proposed place instead of falling to
    // the origin.
    const Ref<Node> rock = Collider("Rock", {at.x, at.y + 60, at.z});
    rock->AddComponent<SphereCollider>()->Radius = 110;
    const Vector3 kept = Resolve(*resolve, {0, 0, 1});
    EXPECT_EQ(kept, at + Vector3(0, 0, 1));
}

/// A square region of ten by ten, clockwise seen from above: the inside of each edge is to its right.
class CameraClampInRegionTest : public ::testing::Test
{
protected:
    void SetUp() override { region.SetRegion({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}); }

    static void ExpectAt(const Vector3& actual, const Vector3& expected, const char* what)
    {
        EXPECT_NEAR((actual - expected).Magnitude(), 0, 1e-4) << what;
    }

    CameraClampInRegion region;
};

TEST_F(CameraClampInRegionTest, AMoveAcrossAnEdgeSlidesAlongIt)
{
    struct Case
    {
        const char* what;
        Vector3 from;
        Vector3 to;
        bool hit;
        Vector3 clamped;
    };
    const Case cases[] = {
        {"inside", {5, 0, 5}, {6, 0, 6}, false, {6, 0, 6}},
        {"out through the west edge, sliding north", {2, 0, 5}, {-2, 0, 7}, true, {0, 0, 7}},
        {"ending on the edge", {2, 0, 5}, {0, 0, 5}, true, {0, 0, 5}},
        {"stopping a twentieth short of it", {2, 0, 5}, {0.1f, 0, 5}, true, {0, 0, 5}},
        {"a long jump ending well short of it", {9.5f, 0, 5}, {0.7f, 0, 5}, false, {0.7f, 0, 5}},
        {"from the edge inwards", {0, 0, 5}, {2, 0, 5}, false, {2, 0, 5}},
        {"from the edge outwards", {0, 0, 5}, {-2, 0, 6}, true, {0, 0, 6}},
        {"sliding past the edge's end", {2, 0, 8}, {-2, 0, 14}, true, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        Vector3 clamped;
        EXPECT_EQ(region.ClampAndSlide(c.from, c.to, clamped), c.hit) << c.what;
        ExpectAt(clamped, c.clamped, c.what);
    }
    region.SetRegion({{1, 0, 1}});
    Vector3 clamped;
    EXPECT_FALSE(region.ClampAndSlide({5, 0, 5}, {-5, 0, 5}, clamped)) << "one vertex makes no edge";
}

TEST_F(CameraClampInRegionTest, APointOutsideIsBroughtToTheNearestEdgeOrHeldWithinAMargin)
{
    struct Case
    {
        const char* what;
        Vector3 point;
        bool inside;
        Vector3 nearest;
        Vector3 heldWithinTwo;
    };
    const Case cases[] = {
        {"inside", {5, 3, 5}, true, {5, 3, 5}, {5, 3, 5}},
        {"on the edge", {0, 0, 4}, true, {0, 0, 4}, {0, 0, 4}},
        {"one past the west edge", {-1, 0, 4}, false, {0, 0, 4}, {-1, 0, 4}},
        {"five past the north edge", {3, 7, 15}, false, {3, 7, 10}, {3, 7, 12}},
        {"off a corner", {13, 0, -4}, false, {10, 0, 0}, {11.2f, 0, -1.6f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(region.Contains(c.point), c.inside) << c.what;
        ExpectAt(region.ClosestInside(c.point), c.nearest, c.what);
        Vector3 held;
        EXPECT_EQ(region.HoldWithin(c.point, 2, held), (c.point - c.heldWithinTwo).Magnitude() > 1e-4f) << c.what;
        ExpectAt(held, c.heldWithinTwo, c.what);
    }
    // A concave region: the notch of an L is outside.
    region.SetRegion({{0, 0, 0}, {0, 0, 10}, {4, 0, 10}, {4, 0, 4}, {10, 0, 4}, {10, 0, 0}});
    EXPECT_FALSE(region.Contains({7, 0, 7}));
    EXPECT_NEAR((region.ClosestInside({7, 0, 5}) - Vector3(7, 0, 4)).Magnitude(), 0, 1e-4);
    EXPECT_TRUE(region.Contains({2, 0, 8}));
}

} // namespace
} // namespace QEL::Map::test

/*
 * Moves a single ball towards a fixed point high above the origin and reports its position to the
 * camera manager each frame. Test must run first: it makes or reuses the ball and starts the
 * following that Update then feeds.
 */
#include "map/camera/CameraFollowTargetTest.h"

#include "base/object/Immortal.h"
#include "engine/loop/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"

namespace QEL::Map {
namespace {

Ref<CameraFollowTargetTest>& TestObject()
{
    return Immortal<Ref<CameraFollowTargetTest>>();
}

} // namespace

void CameraFollowTargetTest::RegisterType()
{
    Reflect<CameraFollowTargetTest, Component>("CameraFollowTargetTest").Field("speed", &CameraFollowTargetTest::speed);
}

Ref<CameraFollowTargetTest> CameraFollowTargetTest::Test(Vector3 pos)
{
    Ref<CameraFollowTargetTest>& test = TestObject();
    if (!test) {
        const Ref<Node> ball = Node::Create("CameraFollowTargetTest");
        ball->AddComponent<SphereCollider>();
        test = ball->AddComponent<CameraFollowTargetTest>();
    }
    // The ball is placed before the camera is told to follow, so both begin at the same point.
    test->GetNode()->SetPosition(pos);
    test->mGoal = {0, 10000, 0};
    MapCameraMgr::StartFollowTarget(pos.x, pos.y, pos.z, 0, 3, 0);
    return test;
}

void CameraFollowTargetTest::ResetTest()
{
    // Drops only the reference held here, so the next Test makes a new ball.
    TestObject() = nullptr;
}

void CameraFollowTargetTest::Update()
{
    const Ref<Node>& node = GetNode();
    // Scaling by the frame time keeps the pace the same at any frame rate.
    const Vector3 next = Vector3::MoveTowards(node->Position(), mGoal, speed * Time::DeltaTime());
    node->SetPosition(next);
    MapCameraMgr::UpdateFollowTarget(next.x, next.y, next.z, 0);
}

} // namespace QEL::Map

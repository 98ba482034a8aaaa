/*
 * Works out which strips a rectangle leaves and which it enters when its anchor moves over x and
 * z. The test case keeps one shared node between calls: the first call creates it, later ones pass
 * the new place to its debugger, and a reset makes the next call start afresh.
 */
#include "map/editor/RectangleMoveDebugger.h"

#include "base/object/Immortal.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace QEL::Map {
namespace {

struct TestNode
{
    Ref<Node> Held;
};

Ref<Node>& TestGameObject()
{
    return Immortal<TestNode>().Held;
}

} // namespace

void RectangleMoveDebugger::RegisterType()
{
    Reflect<RectangleMoveDebugger, Component>("RectangleMoveDebugger")
        .Field("mRectWidth", &RectangleMoveDebugger::mRectWidth)
        .Field("mRectHeight", &RectangleMoveDebugger::mRectHeight);
}

Ref<RectangleMoveDebugger> RectangleMoveDebugger::CreateTestCase(Vector3 pos)
{
    Ref<Node>& mTestGameObject = TestGameObject();
    if (mTestGameObject) {
        const Ref<RectangleMoveDebugger> debugger = mTestGameObject->GetComponent<RectangleMoveDebugger>();
        if (debugger) {
            debugger->MoveRectangle(pos);
        }
        return debugger;
    }
    mTestGameObject = Node::Create("RectangleMoveDebugger");
    mTestGameObject->SetPosition(pos);
    const Ref<RectangleMoveDebugger> debugger = mTestGameObject->AddComponent<RectangleMoveDebugger>();
    // Set directly, not through a move, so a new debugger starts without strips.
    debugger->mAnchorPos = pos;
    return debugger;
}

void RectangleMoveDebugger::ResetTestCase()
{
    TestGameObject() = nullptr;
}

void RectangleMoveDebugger::MoveRectangle(Vector3 newAnchorPos)
{
    mHideXRect = mHideZRect = mShowXRect = mShowZRect = Rect();
    const float x = mAnchorPos.x;
    const float z = mAnchorPos.z;
    const float dx = newAnchorPos.x - x;
    const float dz = newAnchorPos.z - z;
    const float w = mRectWidth;
    const float h = mRectHeight;
    // Hide strips start from the old rectangle, show strips from the new one. A 10 by 10 rectangle
    // going from (0, 0) to (3, 2) hides x 0 to 3 and shows x 10 to 13 over z 2 to 12. The z strips
    // span the full width, so both show strips cover the corner.
    if (dx > 0) {
        mHideXRect = Rect(x, z, dx, h);
        mShowXRect = Rect(x + w, z + dz, dx, h);
    } else if (dx < 0) {
        mHideXRect = Rect(x + w - std::abs(dx), z, std::abs(dx), h);
        mShowXRect = Rect(x - std::abs(dx), z + dz, std::abs(dx), h);
    }
    if (dz > 0) {
        mHideZRect = Rect(x, z, w, dz);
        mShowZRect = Rect(x + dx, z + h, w, dz);
    } else if (dz < 0) {
        mHideZRect = Rect(x, z + h - std::abs(dz), w, std::abs(dz));
        mShowZRect = Rect(x + dx, z - std::abs(dz), w, std::abs(dz));
    }
    mAnchorPos = newAnchorPos;
}

} // namespace QEL::Map

#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// Shows what a moving rectangle leaves behind and uncovers, strip by strip along x and z, as the tile streaming of
/// the layers sees a moving viewport; an editor draws the rectangle and its strips. Main thread.
class RectangleMoveDebugger final : public Component
{
public:
    static void RegisterType();

    /// Makes the debugger at that place the first time, and moves it there afterwards.
    static Ref<RectangleMoveDebugger> CreateTestCase(Vector3 pos);
    /// Forgets the debugger that `CreateTestCase` made.
    static void ResetTestCase();

    /// The strips uncovered and left by the move from the present anchor; an axis that does not change has none.
    void MoveRectangle(Vector3 newAnchorPos);

    Vector3 anchor() const { return mAnchorPos; }
    const Rect& hideXRect() const { return mHideXRect; }
    const Rect& hideZRect() const { return mHideZRect; }
    const Rect& showXRect() const { return mShowXRect; }
    const Rect& showZRect() const { return mShowZRect; }

    float mRectWidth = 10;
    float mRectHeight = 10;

private:
    Vector3 mAnchorPos;
    Rect mHideXRect;
    Rect mHideZRect;
    Rect mShowXRect;
    Rect mShowZRect;
};

} // namespace QEL::Map

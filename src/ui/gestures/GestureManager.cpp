/*
 * Keeps one recogniser with its listeners for each gesture type and steps them in a fixed order on
 * every update. The first group that tells its listeners something ends the update, so the later
 * groups do not see that frame at all. All of it lives in one shared object, which the static
 * methods reach and Reset replaces.
 */
#include "ui/gestures/GestureManager.h"

#include "base/object/Immortal.h"
#include "ui/gestures/DoubleClickGesture.h"
#include "ui/gestures/DragGesture.h"
#include "ui/gestures/LongTapGesture.h"
#include "ui/gestures/OneFingerTapGesture.h"

#include <array>
#include <memory>

namespace QEL {

namespace {

struct GestureGroup
{
    /// Whether the listeners were told something.
    bool Step(Touches touches);

    std::unique_ptr<Gesture> Recogniser;
    CallbackList<const Gesture&> gestureCallbacks;
};

struct Groups
{
    bool mEnable = true;
    // The order has to match the values of GestureType: they serve as the index into this array,
    // and the order also decides which gesture is tried first.
    std::array<GestureGroup, 4> ByType{{{std::make_unique<OneFingerTapGesture>(), {}},
                                        {std::make_unique<LongTapGesture>(), {}},
                                        {std::make_unique<DoubleClickGesture>(), {}},
                                        {std::make_unique<DragGesture>(), {}}}};
};

GestureGroup& GetGestureGroup(GestureType type)
{
    return Immortal<Groups>().ByType.at(static_cast<std::size_t>(type));
}

bool GestureGroup::Step(Touches touches)
{
    GestureState& state = Recogniser->state;
    // An ending gesture is told without looking at the touches. One that is recognised in frame 1
    // only is told Starting in 1, is silent in 2, where the frame passes on to the next group, and
    // is told Ending in 3 if no earlier group takes that frame.
    if (state != GestureState::Ending && !Recogniser->Update(touches)) {
        state = state == GestureState::Running ? GestureState::Ending : GestureState::Invalid;
        return false;
    }
    if (state == GestureState::Invalid) {
        state = GestureState::Starting;
    }
    gestureCallbacks(*Recogniser);
    state = state == GestureState::Ending ? GestureState::Invalid : GestureState::Running;
    return true;
}

} // namespace

CallbackId GestureManager::RegisterGestureListener(GestureType type, Action<const Gesture&> callback)
{
    return GetGestureGroup(type).gestureCallbacks.Add(std::move(callback));
}

void GestureManager::UnregisterGestureListener(GestureType type, CallbackId callback)
{
    GetGestureGroup(type).gestureCallbacks.Remove(callback);
}

void GestureManager::SetEnable(bool enable)
{
    Immortal<Groups>().mEnable = enable;
}

void GestureManager::Reset()
{
    Immortal<Groups>() = Groups();
}

void GestureManager::Update(Touches touches)
{
    // While switched off, the groups keep their states, and a running gesture is taken up from
    // there later.
    if (!Immortal<Groups>().mEnable) {
        return;
    }
    for (GestureGroup& group : Immortal<Groups>().ByType) {
        if (!group.gestureCallbacks.IsEmpty() && group.Step(touches)) {
            return;
        }
    }
}

} // namespace QEL

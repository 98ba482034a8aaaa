#pragma once

#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "ui/touch/ITouch.h"

#include <span>
#include <vector>

namespace QEL {

/// In the order in which the gestures are tried.
enum class GestureType
{
    kOneFingerTap = 0,
    LongTap = 1,
    DoubleClick = 2,
    Drag = 3,
};

enum class GestureState
{
    Invalid = 0,
    /// The first frame in which it is recognised.
    Starting = 1,
    Running = 2,
    /// Told once, a frame after recognition stopped.
    Ending = 3,
    Cancelled = 4,
};

using Touches = std::span<const Ptr<ITouch>>;

/// Recognises one kind of gesture on the map, frame by frame. Main thread only.
class Gesture
{
public:
    virtual ~Gesture() = default;

    virtual GestureType type() const = 0;
    /// Whether it is recognised in this frame. A source goes on listing a released touch; it counts only once here.
    bool Update(Touches touches);

    GestureState state = GestureState::Invalid;

protected:
    virtual bool Recognise(Touches touches) = 0;

    static Vector3 WorldPositionOf(Vector2 screenPosition);
    /// Whether a scene object with a pointer listener lies in front of the point. The gesture is then left to it.
    static bool IsTakenByListener(Vector3 worldPosition);
    /// Whether the mask layer that the touch came down on blocks clicks. Only the first to ask is told.
    static bool TakeMaskBlock();

private:
    std::vector<Ptr<ITouch>> m_CountedReleases;
};

} // namespace QEL

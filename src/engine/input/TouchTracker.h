#pragma once

#include "engine/input/Touch.h"

#include <span>
#include <vector>

namespace engine {

/// Turns a stream of finger events into the touches of each frame. A finger takes one step a frame (down, move or up)
/// and its further events wait, so a slow frame swallows neither a tap nor a drag. Main thread only.
class TouchTracker
{
public:
    void Down(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
    void Move(int fingerId, Vector2 position);
    void Up(int fingerId, Vector2 position);
    void Cancel(int fingerId);
    /// Drops what is waiting and cancels every finger that is down.
    void CancelAll();

    void BeginFrame(float deltaTime);
    std::span<const Touch> Touches() const { return m_Touches; }

private:
    struct Event
    {
        int FingerId;
        TouchPhase Phase;
        Vector2 Position;
        TouchType Type = TouchType::Direct;
    };

    /// False when the finger has already taken its step, so that the event must wait.
    bool Apply(const Event& event);
    int CountTap(Vector2 position);

    std::vector<Event> m_Waiting;
    std::vector<Touch> m_Touches;
    float m_DeltaTime = 0;
    float m_SinceLastTap = kInfinity;
    Vector2 m_LastTapPosition;
    int m_TapCount = 0;
};

} // namespace engine

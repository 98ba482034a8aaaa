/*
 * Queues finger events as they come and, once a frame, applies as many as the rule of one step per
 * finger allows. The phase of a touch doubles as the record of whether it has moved on: BeginFrame
 * sets it to Stationary, and Apply refuses an event that would need a second step. Refused events
 * go back into the queue in their old order.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

constexpr float kMultiTapSeconds = 0.3f;
constexpr float kMultiTapPixels = 40;

} // namespace

void TouchTracker::Down(int fingerId, Vector2 position, TouchType type)
{
    m_Waiting.push_back({fingerId, TouchPhase::Began, position, type});
}

void TouchTracker::Move(int fingerId, Vector2 position)
{
    m_Waiting.push_back({fingerId, TouchPhase::Moved, position});
}

void TouchTracker::Up(int fingerId, Vector2 position)
{
    m_Waiting.push_back({fingerId, TouchPhase::Ended, position});
}

void TouchTracker::Cancel(int fingerId)
{
    m_Waiting.push_back({fingerId, TouchPhase::Canceled, {}});
}

void TouchTracker::CancelAll()
{
    // Comes first, so that older events do not delay the cancels. A press still waiting here never
    // shows at all.
    m_Waiting.clear();
    for (const Touch& touch : m_Touches) {
        Cancel(touch.FingerId);
    }
}

void TouchTracker::BeginFrame(float deltaTime)
{
    m_DeltaTime = deltaTime;
    m_SinceLastTap += deltaTime;
    // A lifted touch stays visible for the one frame in which it lifted. Once it is gone, its id
    // can come down again.
    std::erase_if(m_Touches, [](const Touch& touch) { return touch.IsLifted(); });
    for (Touch& touch : m_Touches) {
        touch.Phase = TouchPhase::Stationary;
        touch.DeltaPosition = {};
        touch.DeltaTime = deltaTime;
    }

    for (const Event& event : std::exchange(m_Waiting, {})) {
        // Once an event of a finger waits, its later ones must wait too, or they would overtake
        // it. A press, a move to another place and a lift queued together show as Began, Moved and
        // Ended in three successive frames.
        const bool behindAnother = std::ranges::find(m_Waiting, event.FingerId, &Event::FingerId) != m_Waiting.end();
        if (behindAnother || !Apply(event)) {
            m_Waiting.push_back(event);
        }
    }
}

bool TouchTracker::Apply(const Event& event)
{
    const auto touch = std::ranges::find(m_Touches, event.FingerId, &Touch::FingerId);
    // Without a touch to act on, anything but a press is used up with no effect.
    if (touch == m_Touches.end()) {
        if (event.Phase == TouchPhase::Began) {
            m_Touches.push_back({.FingerId = event.FingerId,
                                 .Position = event.Position,
                                 .RawPosition = event.Position,
                                 .DeltaPosition = {},
                                 .DeltaTime = m_DeltaTime,
                                 .TapCount = event.Type == TouchType::Direct ? CountTap(event.Position) : 1,
                                 .Phase = TouchPhase::Began,
                                 .Type = event.Type});
        }
        return true;
    }

    // A second press of a finger that is still down can only say where it is now.
    const TouchPhase phase = event.Phase == TouchPhase::Began ? TouchPhase::Moved : event.Phase;
    // Moves merge within a frame: from x 10 to 15 and then 22, the delta is 5 + 7 = 12.
    const bool continuesMove = phase == TouchPhase::Moved && touch->Phase == TouchPhase::Moved;
    if (touch->Phase != TouchPhase::Stationary && !continuesMove) {
        return false;
    }
    // Not a step, so a lift behind it can still apply in this frame.
    if (phase == TouchPhase::Moved && event.Position == touch->Position) {
        return true;
    }
    // A cancel carries no position, so the touch keeps its last one.
    if (phase != TouchPhase::Canceled) {
        touch->DeltaPosition += event.Position - touch->Position;
        touch->Position = event.Position;
    }
    touch->Phase = phase;
    return true;
}

int TouchTracker::CountTap(Vector2 position)
{
    // Time and distance count from the previous direct press, not from the first of the series.
    // The time starts at infinity, so the first press counts as 1.
    const bool repeats =
        m_SinceLastTap <= kMultiTapSeconds && Vector2::Distance(position, m_LastTapPosition) <= kMultiTapPixels;
    m_TapCount = repeats ? m_TapCount + 1 : 1;
    m_SinceLastTap = 0;
    m_LastTapPosition = position;
    return m_TapCount;
}

} // namespace engine

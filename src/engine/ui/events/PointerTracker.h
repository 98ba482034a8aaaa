#pragma once

#include "base/object/Object.h"
#include "engine/ui/events/PointerData.h"

namespace engine {

/// Follows one finger from its press to its release and sends its events. Main thread only.
class PointerTracker : public Object
{
public:
    PointerTracker(int fingerId, Vector2 position);

    /// Takes the finger's place in a new frame, and sends exit and enter for the nodes that it left and reached.
    void MoveTo(Vector2 position, const PointerHit& hit);
    /// Sends down and potential drag.
    void Press();
    /// Sends begin drag once the finger is far enough from its press, and drag for every movement from then on.
    void Drag(float threshold);
    /// Sends up, click, drop, end drag and exit. A finger that never strayed from its press clicks what it pressed
    /// when nothing lies under it any more.
    void Release();
    /// Like Release, without click and drop.
    void Cancel();

    /// Whether the last place had anything under it, even if a handler has destroyed that since.
    bool IsOverUi() const { return m_IsOverUi; }
    bool IsLifted() const { return m_IsLifted; }
    PointerData& Data() { return m_Data; }

private:
    void Hover(const Ref<Node>& target);
    void BeginDrag();
    void EndPress();
    void Leave();

    PointerData m_Data;
    bool m_IsOverUi = false;
    bool m_IsLifted = false;
    // Whether the finger has been as far from its press as a drag needs.
    bool m_HasStrayed = false;
};

} // namespace engine

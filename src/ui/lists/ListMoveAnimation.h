#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"

#include <optional>

namespace QEL::UI {

class QELLoopListView;
class QELLoopListViewItem;

/// Scrolls a list to an item by steering its scroll rect's velocity: fast until the item exists, then smoothly, and the
/// last stretch by a jump. Main thread only.
class ListMoveAnimation final : public Object
{
public:
    explicit ListMoveAnimation(Ref<QELLoopListView> list) : m_List(std::move(list)) {}

    /// Takes the place of a move that is under way, whose callback is then dropped.
    void Play(int index, Action<> callback, float offset, float smoothTime);

private:
    void SetOffset(float offset);
    void Steer();
    /// Towards the list's end; zero on arrival.
    float NextSpeed();
    float SpeedTowards(const QELLoopListViewItem& target);
    bool IsBlocked(float speed) const;
    void Finish();

    Ref<QELLoopListView> m_List;
    int m_TarIndex = -1;
    float m_offset = 0;
    float m_SmoothTime = 1;
    Action<> m_MoveToCallback;
    float m_velocity = 0;
    /// Where in the viewport the item started when it was first seen.
    std::optional<float> m_targetPos;
};

} // namespace QEL::UI

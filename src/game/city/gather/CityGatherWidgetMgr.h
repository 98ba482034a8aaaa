#pragma once

#include "base/containers/OrderedMap.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>

namespace Q7::ScriptGame::City {

namespace Event {
struct TEventGatherGroupWorkerChange;
} // namespace Event

/// One bubble over each gather group that has workers: what is left and the progress of its collect cycle; a tap opens
/// the gather window. Started at the first activation of the city after a log-in; until then it shows nothing and
/// answers 0. Main thread only.
class CityGatherWidgetMgr final : public QEL::Singleton<CityGatherWidgetMgr>
{
public:
    static constexpr float BubbleHeight = 1.2f;

    /// Opens the bubbles of the groups that have workers now, and follows the changes.
    void Init();
    /// Closes every bubble; the ids stay recorded.
    void DeInit();
    /// From `Init` to `DeInit`.
    bool IsStarted() const { return m_Started; }

    /// Opens the group's bubble when it has workers and none is open; closes it when it has none.
    void RefreshWidget(int64_t groupId);
    void RemoveWidget(int64_t groupId);
    int64_t GetGatherBubbleId(int64_t groupId) const;
    /// Focuses the group and opens its window.
    void PopGatherUI(int64_t groupId);
    void OnGroupDelete(int64_t groupId);

private:
    void OnWorkerChange(const Event::TEventGatherGroupWorkerChange& event);

    std::optional<OrderedMap<int64_t, int64_t>> m_GroupWidgetIds;
    bool m_Started = false;
};

} // namespace Q7::ScriptGame::City

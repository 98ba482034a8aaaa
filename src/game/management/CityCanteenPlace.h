#pragma once

#include "base/math/RectInt.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "game/Fwd.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Q7::ScriptGame {

class CanteenConfig;

/// The canteen's layout in city cells, and which places of its lines are taken. Each queue has a meal line, whose
/// place 0 stands at the counter, and behind it a ticket line, whose place 0 is the next to enter the meal line. A
/// place is held by one worker at most: it takes the place before it walks there and puts it back when it leaves.
/// A queue or a place outside the layout is never granted. Main thread only.
class CityCanteenPlace final : public Object
{
public:
    /// Turns the designer's layout into the ration centre's footprint `area`, always by 270 degrees, and labels the
    /// canteen's floor on the path grid. Every place starts free.
    void Init(const CanteenConfig& config, base::RectInt area);
    /// Forgets the taken places.
    void DeInit();

    /// Half a cell short of the canteen cell's centre in x.
    base::Vector3 GetCanteenPos() const;
    base::Vector3 GetCanteenDoorPos() const;
    /// The centre of the place's cell; zero for a place outside the layout.
    base::Vector3 GetCanteenSeatPos(std::int32_t queue, std::int32_t seat) const;
    base::Vector3 GetCanteenTicketPos(std::int32_t queue, std::int32_t ticket) const;
    std::int32_t GetQueueMaxLen() const { return m_ColumnLen; }
    std::int32_t GetTicketMaxLen() const { return m_TicketLen; }
    std::int32_t GetQueueCount() const { return m_RowLen; }
    base::Vector2Int DoorCell() const { return m_DoorPos; }
    base::Vector2Int CanteenCell() const { return m_Pos; }

    bool CanteenTakeSeatIndex(std::int32_t queue, std::int32_t seat);
    /// A place that is not taken, or -1, is ignored.
    void CanteenPutBackSeatIndex(std::int32_t queue, std::int32_t seat);
    bool CanteenTakeTicketsIndex(std::int32_t queue, std::int32_t ticket);
    void CanteenPutBackTicketsIndex(std::int32_t queue, std::int32_t ticket);
    bool IsSeatTaken(std::int32_t queue, std::int32_t seat) const;
    bool IsTicketTaken(std::int32_t queue, std::int32_t ticket) const;

    /// Takes the place behind the last worker of the meal line with the fewest workers, never a gap in front of it.
    /// `queue` is written also on failure, `seat` is then -1.
    bool RequestCanteenSeatIndex(std::int32_t& queue, std::int32_t& seat);
    /// Takes the place right behind the last taken place in front of `from`; a negative `from` searches from the end.
    bool RequestCanteenLastSeatIndex(std::int32_t queue, std::int32_t from, std::int32_t& seat);
    /// Joins a ticket line at its end; the queue is chosen by taken meal places, as for a meal place.
    bool RequestCanteenTicketsIndex(std::int32_t& queue, std::int32_t& ticket);
    /// Takes the last place of the ticket line that has the fewest taken ticket places; both are written also on
    /// failure.
    bool CanteenTakeLastTicketsIndex(std::int32_t& queue, std::int32_t& ticket);

    /// The queue with the fewest taken meal places, the lowest on a tie; 0 with fewer than two queues.
    std::int32_t GetMinCountQueue() const;
    /// The largest member below `less` and not negative; -1 and false when there is none.
    static bool GetListLessAndMaxIndex(const std::set<std::int32_t>& list, std::int32_t less, std::int32_t& max);

private:
    static std::int32_t MinCount(const std::vector<std::set<std::int32_t>>& locked);
    std::set<std::int32_t>* Locks(std::vector<std::set<std::int32_t>>& locked, std::int32_t queue);
    const std::set<std::int32_t>* Locks(const std::vector<std::set<std::int32_t>>& locked, std::int32_t queue) const;

    std::vector<std::vector<base::Vector2>> m_MealQueue;
    std::vector<std::vector<base::Vector2>> m_TicketQueue;
    base::Vector2Int m_DoorPos;
    base::Vector2Int m_Pos;
    std::vector<std::set<std::int32_t>> m_QueueGridsLocked;
    std::vector<std::set<std::int32_t>> m_TicketsLocked;
    std::int32_t m_TicketLen = 0;
    std::int32_t m_ColumnLen = 0;
    std::int32_t m_RowLen = 0;
};

} // namespace Q7::ScriptGame

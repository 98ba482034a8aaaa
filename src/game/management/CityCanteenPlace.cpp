/*
 * Turns the configured canteen layout into world positions and keeps track of which meal and
 * ticket places are taken. Init rotates each cell into the building's area, trims the lines to a
 * common shape and prepares one set of locked indices per queue. Requests pick the queue with the
 * fewest locks, find the last taken index and lock the one behind it; a place stays locked until
 * it is put back. DeInit drops the lock sets, after which each request is refused.
 */
#include "game/management/CityCanteenPlace.h"

#include "core/log/D.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/management/CanteenConfig.h"
#include "game/workers/common/BuildMgrExtend.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

// The canteen's layout is always turned by this much into the ration centre's footprint.
constexpr float kLayoutAngle = 270;

// Moves from a cell's corner to its middle and lays the plane's y on the world's z: (3, 7) becomes
// (3.5, 0, 7.5).
Vector3 CellCentre(Vector2 point)
{
    return {point.x + 0.5F, 0, point.y + 0.5F};
}

// Only the first line is measured; Init compares the others with it.
std::int32_t Length(const std::vector<QueueInfo>& lines)
{
    return lines.empty() ? 0 : static_cast<std::int32_t>(lines.front().Queue.size());
}

// Reads without bounds checks, so rows must not exceed the number of lines, nor length the places
// in any of those rows. Init trims both beforehand. Places beyond length are left out.
std::vector<std::vector<Vector2>> TurnLines(const std::vector<QueueInfo>& lines, std::int32_t rows, std::int32_t length,
                                            const RectInt& area)
{
    const Vector2Int size{area.width, area.height};
    const Vector2 origin{static_cast<float>(area.x), static_cast<float>(area.y)};
    std::vector<std::vector<Vector2>> turned(static_cast<std::size_t>(rows));
    for (std::int32_t q = 0; q < rows; ++q) {
        const std::vector<Vector2>& places = lines[static_cast<std::size_t>(q)].Queue;
        for (std::int32_t p = 0; p < length; ++p) {
            const Vector2 point =
                Worker::BuildMgrExtend::LogicPosRotate(places[static_cast<std::size_t>(p)], kLayoutAngle, size);
            // The rotation works within the area's own size, so the origin is added only
            // afterwards.
            turned[static_cast<std::size_t>(q)].push_back({origin.x + point.x, origin.y + point.y});
        }
    }
    return turned;
}

bool Within(const std::vector<std::vector<Vector2>>& lines, std::int32_t queue, std::int32_t place)
{
    return queue >= 0 && static_cast<std::size_t>(queue) < lines.size() && place >= 0 &&
           static_cast<std::size_t>(place) < lines[static_cast<std::size_t>(queue)].size();
}

} // namespace

void CityCanteenPlace::Init(const CanteenConfig& config, RectInt area)
{
    const Vector2Int origin{area.x, area.y};
    const Vector2Int size{area.width, area.height};
    const auto into = [&](Vector2Int cell) {
        return origin + Worker::BuildMgrExtend::LogicPosRotate(cell, kLayoutAngle, size);
    };
    m_Pos = into(config.CanteenPos);
    m_DoorPos = into(config.CanteenDoorPos);
    // Marks the meal area's cells in the city's path grid, turned in the same way as the positions
    // so that both match.
    for (const Vector2Int cell : config.MealArea) {
        City::CityBlockPathMgr::I().AddPathGridLabel(into(cell), City::PathGridLabel::CanteenArea);
    }

    m_RowLen = static_cast<std::int32_t>(config.MealQueue.size());
    m_ColumnLen = Length(config.MealQueue);
    m_TicketLen = Length(config.TicketQueue);
    // A layout of the wrong shape is cut down to one that every queue can serve.
    if (config.TicketQueue.size() < config.MealQueue.size()) {
        D::Error("CanteenConfig has {0} ticket lines for {1} meal lines", config.TicketQueue.size(),
                 config.MealQueue.size());
        // Each queue needs both kinds of line: with 3 meal lines and 2 ticket lines, only the
        // first 2 queues are used.
        m_RowLen = static_cast<std::int32_t>(config.TicketQueue.size());
    }
    for (std::int32_t q = 0; q < m_RowLen; ++q) {
        const auto meal = static_cast<std::int32_t>(config.MealQueue[static_cast<std::size_t>(q)].Queue.size());
        const auto ticket = static_cast<std::int32_t>(config.TicketQueue[static_cast<std::size_t>(q)].Queue.size());
        // The lengths shrink to the shortest line: meal lines of 8, 6 and 9 places all end up with
        // 6. This has to finish before TurnLines, which trusts the lengths.
        if (meal < m_ColumnLen || ticket < m_TicketLen) {
            D::Error("CanteenConfig's queue {0} is shorter than the first", q);
            m_ColumnLen = std::min(m_ColumnLen, meal);
            m_TicketLen = std::min(m_TicketLen, ticket);
        }
    }
    m_MealQueue = TurnLines(config.MealQueue, m_RowLen, m_ColumnLen, area);
    m_TicketQueue = TurnLines(config.TicketQueue, m_RowLen, m_TicketLen, area);
    // Sized by the trimmed row count, so that a queue index valid for the positions is valid for
    // the locks too. Any earlier locks are dropped.
    m_QueueGridsLocked.assign(static_cast<std::size_t>(m_RowLen), {});
    m_TicketsLocked.assign(static_cast<std::size_t>(m_RowLen), {});
}

// The positions stay readable; with no lock sets left, Locks returns null and the take and request
// methods fail.
void CityCanteenPlace::DeInit()
{
    m_QueueGridsLocked.clear();
    m_TicketsLocked.clear();
}

Vector3 CityCanteenPlace::GetCanteenPos() const
{
    return {static_cast<float>(m_Pos.x), 0, static_cast<float>(m_Pos.y) + 0.5F};
}

Vector3 CityCanteenPlace::GetCanteenDoorPos() const
{
    return CellCentre({static_cast<float>(m_DoorPos.x), static_cast<float>(m_DoorPos.y)});
}

Vector3 CityCanteenPlace::GetCanteenSeatPos(std::int32_t queue, std::int32_t seat) const
{
    // A bad index is logged and gives the zero vector, which a caller cannot tell from a real
    // position by its value alone.
    if (!Within(m_MealQueue, queue, seat)) {
        D::Error("The canteen has no meal place {0} in queue {1}", seat, queue);
        return {};
    }
    return CellCentre(m_MealQueue[static_cast<std::size_t>(queue)][static_cast<std::size_t>(seat)]);
}

Vector3 CityCanteenPlace::GetCanteenTicketPos(std::int32_t queue, std::int32_t ticket) const
{
    if (!Within(m_TicketQueue, queue, ticket)) {
        D::Error("The canteen has no ticket place {0} in queue {1}", ticket, queue);
        return {};
    }
    return CellCentre(m_TicketQueue[static_cast<std::size_t>(queue)][static_cast<std::size_t>(ticket)]);
}

// Null for a queue out of range, which is how the callers notice a bad index or a place that is
// not set up.
std::set<std::int32_t>* CityCanteenPlace::Locks(std::vector<std::set<std::int32_t>>& locked, std::int32_t queue)
{
    return queue >= 0 && static_cast<std::size_t>(queue) < locked.size() ? &locked[static_cast<std::size_t>(queue)]
                                                                         : nullptr;
}

const std::set<std::int32_t>* CityCanteenPlace::Locks(const std::vector<std::set<std::int32_t>>& locked,
                                                      std::int32_t queue) const
{
    return queue >= 0 && static_cast<std::size_t>(queue) < locked.size() ? &locked[static_cast<std::size_t>(queue)]
                                                                         : nullptr;
}

bool CityCanteenPlace::CanteenTakeSeatIndex(std::int32_t queue, std::int32_t seat)
{
    std::set<std::int32_t>* taken = Locks(m_QueueGridsLocked, queue);
    if (!taken || seat < 0 || seat >= m_ColumnLen) {
        return false;
    }
    // insert reports whether the index was new, so testing and locking are one step and a second
    // taker gets false.
    return taken->insert(seat).second;
}

void CityCanteenPlace::CanteenPutBackSeatIndex(std::int32_t queue, std::int32_t seat)
{
    if (std::set<std::int32_t>* taken = Locks(m_QueueGridsLocked, queue)) {
        // Erasing an index that is not locked does nothing, so a place may be put back twice. No
        // owner is recorded, though: a late second call would free a place that someone else has
        // since taken.
        taken->erase(seat);
    }
}

bool CityCanteenPlace::CanteenTakeTicketsIndex(std::int32_t queue, std::int32_t ticket)
{
    std::set<std::int32_t>* taken = Locks(m_TicketsLocked, queue);
    if (!taken || ticket < 0 || ticket >= m_TicketLen) {
        return false;
    }
    return taken->insert(ticket).second;
}

void CityCanteenPlace::CanteenPutBackTicketsIndex(std::int32_t queue, std::int32_t ticket)
{
    if (std::set<std::int32_t>* taken = Locks(m_TicketsLocked, queue)) {
        taken->erase(ticket);
    }
}

// A queue that does not exist reads as not taken, so false does not promise that the place can be
// locked.
bool CityCanteenPlace::IsSeatTaken(std::int32_t queue, std::int32_t seat) const
{
    const std::set<std::int32_t>* taken = Locks(m_QueueGridsLocked, queue);
    return taken && taken->contains(seat);
}

bool CityCanteenPlace::IsTicketTaken(std::int32_t queue, std::int32_t ticket) const
{
    const std::set<std::int32_t>* taken = Locks(m_TicketsLocked, queue);
    return taken && taken->contains(ticket);
}

// Joins behind the last worker of the least filled queue; -1 stands for no upper limit. The queue
// is written even when the request fails, while the seat is then -1.
bool CityCanteenPlace::RequestCanteenSeatIndex(std::int32_t& queue, std::int32_t& seat)
{
    queue = GetMinCountQueue();
    return RequestCanteenLastSeatIndex(queue, -1, seat);
}

// Finds the place behind the nearest taken one ahead of from. With 0, 1 and 4 taken, a worker at 4
// gets 2, while a newcomer with -1 gets 5, or false if the line has only 5 places: gaps are not
// offered to newcomers. The old seat stays locked, so a worker who moves up has to put it back.
bool CityCanteenPlace::RequestCanteenLastSeatIndex(std::int32_t queue, std::int32_t from, std::int32_t& seat)
{
    seat = -1;
    const std::set<std::int32_t>* taken = Locks(m_QueueGridsLocked, queue);
    if (!taken) {
        return false;
    }
    std::int32_t last = -1;
    // m_ColumnLen + 1 lies above every valid seat, so the search covers the whole line.
    GetListLessAndMaxIndex(*taken, from < 0 ? m_ColumnLen + 1 : from, last);
    // Also refuses when nobody is ahead: from 1 with 0 taken gives 1, which the worker itself
    // still holds.
    if (!CanteenTakeSeatIndex(queue, last + 1)) {
        return false;
    }
    seat = last + 1;
    return true;
}

bool CityCanteenPlace::RequestCanteenTicketsIndex(std::int32_t& queue, std::int32_t& ticket)
{
    ticket = -1;
    // The queue is chosen by its taken meal places, not by its tickets, so a ticket line leads to
    // the shorter meal line.
    queue = GetMinCountQueue();
    const std::set<std::int32_t>* taken = Locks(m_TicketsLocked, queue);
    if (!taken) {
        return false;
    }
    std::int32_t last = -1;
    GetListLessAndMaxIndex(*taken, m_TicketLen + 1, last);
    if (!CanteenTakeTicketsIndex(queue, last + 1)) {
        return false;
    }
    ticket = last + 1;
    return true;
}

// Here the ticket locks choose the queue, and only its very last place is tried. Both outputs are
// written even on failure, so check the result before using them.
bool CityCanteenPlace::CanteenTakeLastTicketsIndex(std::int32_t& queue, std::int32_t& ticket)
{
    queue = MinCount(m_TicketsLocked);
    ticket = m_TicketLen - 1;
    return CanteenTakeTicketsIndex(queue, ticket);
}

std::int32_t CityCanteenPlace::GetMinCountQueue() const
{
    return MinCount(m_QueueGridsLocked);
}

// Ties go to the lowest index: sizes 2, 1, 1 give 1. With no queues it returns 0, which Locks then
// turns down.
std::int32_t CityCanteenPlace::MinCount(const std::vector<std::set<std::int32_t>>& locked)
{
    if (locked.size() < 2) {
        return 0;
    }
    const auto fewest = std::ranges::min_element(locked, {}, &std::set<std::int32_t>::size);
    return static_cast<std::int32_t>(fewest - locked.begin());
}

// Finds the largest entry strictly below less. In {0, 1, 4}, less 4 gives 1 and less 0 gives false
// with max at -1, so that callers adding one arrive at place 0.
bool CityCanteenPlace::GetListLessAndMaxIndex(const std::set<std::int32_t>& list, std::int32_t less, std::int32_t& max)
{
    max = -1;
    const auto below = list.lower_bound(less);
    // Nothing lies below the limit, or the set is empty; stepping back from begin would be
    // undefined.
    if (below == list.begin()) {
        return false;
    }
    const std::int32_t found = *std::prev(below);
    if (found < 0) {
        return false;
    }
    max = found;
    return true;
}

} // namespace Q7::ScriptGame

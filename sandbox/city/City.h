#pragma once

#include "config/store/Database.h"
#include "config/tables/common.h"
#include "protocol/IMessage.h"
#include "sandbox/Fwd.h"
#include "sandbox/city/CityState.h"

namespace sandbox {

/// The server knows no paths. A worker whose arrival is not reported within this many milliseconds has arrived anyway.
constexpr int64_t kLongestWalk = 30'000;

/// Rows of the `Tip` table by which the server says why it will not do something.
enum class Refusal
{
    CannotAfford = 1030101,
    NotPossible = 1030102,
};

/// One player's city while the server runs: its state, and what all the rules in rules/ need to change it.
/// Use it only inside the game host's handlers, ticks and `Run`.
class City : public CityState
{
public:
    City(int64_t playerId, Sandbox& sandbox, Cfg::Database& tables)
        : PlayerId(playerId), m_Sandbox(sandbox), m_Tables(tables)
    {}

    const int64_t PlayerId;
    /// While it is set nothing is sent, so that a city can be arranged before the player is told of it.
    bool IsMuted = false;
    /// Meals are served by hand even where serving by itself is open. Not kept between runs.
    bool ServesMealsByHand = false;
    /// The clock's time up to which the schedule was held back or brought on, where it does not run with the clock
    /// (`CityService::ScheduleSpeed`). Not kept between runs.
    int64_t ScheduleKeptTo = 0;
    /// What holding or bringing on the schedule moved the day's start and the next storm by since the city was last
    /// written: such a move alone waits for the stamp of when the player was last seen. Not kept between runs.
    int64_t DayMovedSinceKept = 0;
    int64_t StormMovedSinceKept = 0;

    int64_t Now() const;
    /// Ids are never used twice, because the client keeps its records of units that are gone.
    int64_t NewId() { return ++LastId; }

    template <class Row>
    typename Row::Container& Rows() const
    {
        return m_Tables.Rows<Row>();
    }
    template <class Constants>
    const Constants& Set() const
    {
        return m_Tables.Set<Constants>();
    }

    void Send(const cspb::IMessage& message) const;
    void Refuse(Refusal reason) const;

    int64_t AmountOf(int64_t asset) const;
    bool CanAfford(const std::vector<XCfg::AssetCost>& costs) const;
    /// Takes all of the costs, or refuses and takes nothing.
    bool Pay(const std::vector<XCfg::AssetCost>& costs);
    /// Adds amounts, which may be negative, and tells the player the new totals. No total falls below 0.
    void Give(const std::vector<XCfg::AssetAdd>& gains);

    /// Adds to a trace that quests count, both as a whole and for the one `subject` that it concerns.
    void Count(int trace, int64_t amount = 1, int64_t subject = 0);
    /// For subject 0, the whole trace.
    int64_t Counted(int trace, int64_t subject = 0) const;

private:
    Sandbox& m_Sandbox;
    Cfg::Database& m_Tables;
};

} // namespace sandbox

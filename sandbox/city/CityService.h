#pragma once

#include "sandbox/Service.h"
#include "sandbox/city/City.h"
#include "sandbox/files/SavedFile.h"

#include <atomic>
#include <functional>
#include <map>

namespace sandbox {

/// The game logic of the sandbox: one city for each player, kept in the data folder between runs.
///
/// Every change of a city is in its file before anything that the change sends has left; a save that fails is tried
/// again at each tick. A player's city is founded once: when a city that was founded cannot be read back, the player
/// is refused rather than given a new one.
///
/// It holds the least that lets every path of the client run. It knows no paths and checks no conditions or places:
/// the client reports arrivals, and tests the rest before it asks. A city lives only while its player is logged in;
/// what fell due meanwhile happens right after the next log-in.
class CityService final : public Service
{
public:
    explicit CityService(Sandbox& sandbox);
    ~CityService() override;

    /// Changes each new city before its player first sees it. Set it before the log-in.
    std::function<void(City&)> OnFounded;
    /// How many times as fast as the sandbox's clock the cities' schedule runs: the periods of their day, with the
    /// shifts, meals, nights and mornings that they bring, and the time of their next storm. 0 holds it, so that
    /// nothing of the schedule comes unless asked for (`day::SkipTo`, `storms::Begin`); more than 1 brings it
    /// sooner. A developer option: a storm already under way keeps its own times. Any thread.
    std::atomic<double> ScheduleSpeed = 1;

    /// Runs `action` on the city of every player who has logged in, in turn with the handlers. Any thread.
    void ForEachCity(const std::function<void(City&)>& action);

private:
    template <class Request>
    void Route(void (*rule)(City&, const Request&));
    void AddRoutes();

    /// Null, after logging why, for a player whose city was founded and cannot be read.
    City* Open(int64_t playerId);
    City* Found(City& city);
    std::string PathOf(int64_t playerId) const;
    void Greet(City& city);
    void Tick();
    /// Moves the schedule's moments for what the clock ran since they were last moved, where the schedule does not
    /// run with it. First thing whenever the city is at play (a tick, a request, a test's action), so that what the
    /// action moves by hand stays where it was put.
    void KeepSchedule(City& city) const;
    /// Writes what has changed. The mark of when the player was last seen, which moves at every tick, is written only
    /// with other changes, now and then, and at the end.
    void Keep(City& city, bool isFinal = false);
    void KeepAll(bool isFinal = false);

    Sandbox& m_Sandbox;
    Cfg::Database m_Tables;
    std::map<int64_t, City> m_Cities;
    std::map<int64_t, SavedFile> m_Files;
    /// What was last given to each file.
    std::map<int64_t, CityState> m_Kept;
};

} // namespace sandbox

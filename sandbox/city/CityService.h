#pragma once

#include "sandbox/Service.h"
#include "sandbox/city/City.h"

#include <functional>
#include <map>

namespace sandbox {

/// The game logic of the sandbox: one city for each player, kept in the data folder between runs.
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

    /// Runs `action` on the city of every player who has logged in, in turn with the handlers. Any thread.
    void ForEachCity(const std::function<void(City&)>& action);

private:
    template <class Request>
    void Route(void (*rule)(City&, const Request&));
    void AddRoutes();

    City& Open(int64_t playerId);
    std::string PathOf(const City& city) const;
    void Greet(City& city);
    void Tick();
    void SaveAll();

    Sandbox& m_Sandbox;
    Cfg::Database m_Tables;
    std::map<int64_t, City> m_Cities;
    int64_t m_LastSaveAt = 0;
};

} // namespace sandbox

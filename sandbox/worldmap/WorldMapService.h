#pragma once

#include "sandbox/Service.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cspb {
class WildMapViewQuitReq;
class WildMapViewReq;
} // namespace cspb

namespace sandbox {

class ServerClock;
class Session;

/// The world map's view: the units of the sample world that stand inside the part of the map that a player watches,
/// sent when the view is asked for, and nothing more once the player quits it. The units are player cities of three
/// sizes on the world's islands, resource sites near the home raft and troops marching between them, each a part of
/// its way along when the view is answered.
class WorldMapService final : public Service
{
public:
    /// In thousandths of a world unit, as the wire counts.
    struct Unit
    {
        int64_t Id = 0;
        int32_t Type = 0;
        int32_t X = 0;
        int32_t Z = 0;
        int32_t Level = 0;
        /// For a march: where it goes.
        int32_t ToX = 0;
        int32_t ToZ = 0;
        /// For a march: the share of its way behind it when the view is answered, in hundredths.
        int32_t MarchedPercent = 0;
    };

    explicit WorldMapService(Sandbox& sandbox);

    static const std::vector<Unit>& Units();
    /// The player who owns a city or a march.
    static int64_t OwnerOf(const Unit& unit);
    /// The first and the last id of the players who own the cities and marches, which no character may take.
    static std::pair<int64_t, int64_t> OtherPlayers();
    /// The units inside a view of that centre and those spans.
    static std::vector<Unit> InView(int32_t centreX, int32_t centreZ, int32_t spanX, int32_t spanZ);
    /// What each player asked, in order: "view" and "quit".
    std::vector<std::string> Requests(int64_t playerId) const;

private:
    void OnView(Session& session, const cspb::WildMapViewReq& request);
    void OnQuit(Session& session, const cspb::WildMapViewQuitReq& request);

    ServerClock* m_Clock = nullptr;
    std::map<int64_t, std::vector<std::string>> m_Requests;
    /// The players who watch the map; the first view after a quit is a new one.
    std::map<int64_t, bool> m_Watching;
};

} // namespace sandbox

#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/Service.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sandbox {

/// The frame of a visit to the game server: the list of servers, log-in, the player's record, heartbeat and log-out.
/// Other services hook into the log-in from their constructors; later, use it inside `GameHost::Run` only.
class LoginService final : public Service
{
public:
    static constexpr int kServerId = 1;
    static constexpr int kCitySceneId = 13111001;
    /// The game's error code for a log-in whose token does not verify.
    static constexpr int kTokenRefused = 1026;

    explicit LoginService(Sandbox& sandbox);

    /// Each may amend the answer before it goes out. An `errCode` other than 0 refuses the player.
    std::vector<std::function<void(const cspb::LoginReq&, cspb::LoginAck&)>> Checks;
    /// Each runs after the answer that accepts a player, and sends what the client needs to start.
    std::vector<std::function<void(Session&)>> Greetings;

private:
    void OnServers(Session& session, const cspb::ServersReq& request);
    void OnLogin(Session& session, const cspb::LoginReq& request);
    void OnPlayerInfo(Session& session, const cspb::PlayerInfoReq& request);
    void OnLogout(Session& session, const cspb::LogoutReq& request);
    void OnHeartBeat(Session& session, const cspb::HeartBeatReq& request);

    const AccountService& m_Accounts;
    ServerClock& m_Clock;
    int64_t m_OpeningTime;
    int64_t m_LastSessionId = 0;
};

} // namespace sandbox

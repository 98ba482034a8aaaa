/*
 * Answers the five requests that frame a visit to the game server, through handlers that the
 * constructor registers with the host. A log-in fills its answer first, then passes it through the
 * other services' checks and the token check, sends it, and greets the player only if no error was
 * set. The handlers share the session's `PlayerId`: log-in sets it, the player's record is built
 * from it, and log-out clears it.
 */
#include "sandbox/game/LoginService.h"

#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "protocol/messages/player_info.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/time/ServerClock.h"

namespace sandbox {
namespace {

constexpr int64_t kHeartbeatMs = 20'000;

Ptr<cspb::PlayerInfo> NewPlayerInfo(int64_t playerId)
{
    const Ptr<cspb::PlayerInfo> info = New<cspb::PlayerInfo>();
    info->unifyInfo = New<cspb::UnifyPlayerInfo>();
    info->unifyInfo->ID = playerId;
    info->unifyInfo->head = New<cspb::UnifyPlayerHead>();
    info->unifyInfo->head->name = "Captain";
    return info;
}

} // namespace

// The opening time is read through `m_Clock`, so `m_Clock` must stay declared before
// `m_OpeningTime` in the class: members are initialised in that order.
LoginService::LoginService(Sandbox& sandbox)
    : m_Accounts(sandbox.Get<AccountService>()), m_Clock(sandbox.Time()), m_OpeningTime(m_Clock.UnixMilliseconds())
{
    GameHost& host = sandbox.Game();
    host.On(this, &LoginService::OnServers);
    host.On(this, &LoginService::OnLogin);
    host.On(this, &LoginService::OnPlayerInfo);
    host.On(this, &LoginService::OnLogout);
    host.On(this, &LoginService::OnHeartBeat);
    host.RequireLogIn();
}

void LoginService::OnServers(Session& session, const cspb::ServersReq& /*request*/)
{
    const Ptr<importerdef::Server> server = New<importerdef::Server>();
    server->serverID = kServerId;
    server->serverName = "Sandbox";
    server->status = importerdef::ServerStatus::ServerStatusRunning;
    server->isRecommend = true;
    server->playerNums = importerdef::PlayerNumsState::PlayerNumsNormal;

    cspb::ServersAck answer;
    answer.servers = {server};
    session.Send(answer);
}

void LoginService::OnLogin(Session& session, const cspb::LoginReq& request)
{
    cspb::LoginAck answer;
    answer.requestID = request.requestID;
    answer.playerID = request.playerID;
    answer.playerInfo = NewPlayerInfo(request.playerID);
    // Counts over all sessions of this service, refused log-ins included; the first gets 1.
    answer.sessionID = ++m_LastSessionId;
    answer.serverID = kServerId;
    answer.heartbeatMs = kHeartbeatMs;
    answer.serverCreateTs = m_OpeningTime;
    answer.citySceneCfgID = kCitySceneId;
    // The answer is complete by now, so a check can replace any field. Every check runs even after
    // one has refused, and a later one can still change the `errCode`.
    for (const auto& check : Checks) {
        check(request, answer);
    }
    // Only the gateway's game token for this very character lets a player in, whatever the checks said.
    if (answer.errCode == 0 && !m_Accounts.IsGameToken(request.accountToken, request.playerID)) {
        answer.errCode = kTokenRefused;
    }
    session.Send(answer);

    // A refused player gets the answer too, and the connection stays open with `PlayerId` as it
    // was.
    if (answer.errCode == 0) {
        // Set before the greetings, which may look up who the session belongs to.
        session.PlayerId = answer.playerID;
        for (const auto& greet : Greetings) {
            greet(session);
        }
    }
}

void LoginService::OnPlayerInfo(Session& session, const cspb::PlayerInfoReq& /*request*/)
{
    // The same record as the log-in's answer; before a log-in the host refuses the request.
    cspb::PlayerInfoAck answer;
    answer.info = NewPlayerInfo(session.PlayerId);
    session.Send(answer);
}

void LoginService::OnLogout(Session& session, const cspb::LogoutReq& /*request*/)
{
    session.PlayerId = 0;
}

void LoginService::OnHeartBeat(Session& session, const cspb::HeartBeatReq& request)
{
    cspb::HeartBeatAck answer;
    answer.clientTS = request.clientTS;
    answer.serverTS = m_Clock.UnixMilliseconds();
    session.Send(answer);
}

} // namespace sandbox

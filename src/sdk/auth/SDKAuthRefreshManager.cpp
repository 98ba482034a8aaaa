/*
 * Renews the session's tokens in a timed loop. Each tick runs a chain of requests and callbacks:
 * the account token first, then the character token that is authorised with it. The chain reads
 * and writes the records in V3SDKManager, and a step that fails ends the round without stopping
 * the timer, so the next tick tries again.
 */
#include "sdk/auth/SDKAuthRefreshManager.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "engine/tasks/Wait.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/gateway/SDKGateway.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

constexpr const char* kQuitEvent = "OnApplicationQuit";

/// The ticks run on the main thread, where the records that a refresh reads are written, so they never overlap.
Task<> Tick(double interval, CancellationToken token, Action<> refresh)
{
    // The loop has no exit of its own: cancelling the token has to end it inside the awaited
    // delay.
    for (;;) {
        co_await DelayRealTime(interval, token);
        refresh();
    }
}

} // namespace

SDKAuthRefreshManager& SDKAuthRefreshManager::Instance()
{
    return Immortal<SDKAuthRefreshManager>();
}

void SDKAuthRefreshManager::Init()
{
    // Without this check a second call would start a second loop beside the first and lose the
    // source that can cancel it.
    if (m_IsRunning) {
        return;
    }
    m_IsRunning = true;
    // A cancelled source stays cancelled, so each start needs a new one, made before its token is
    // handed to Tick.
    m_Timer = CancellationSource();
    Tick(refreshInterval, m_Timer.Token(), &RefreshAccountToken);
    V3SDKManager::Instance().RegisterEvent(kQuitEvent, [this](const EventArgs&) { OnDestroy(); }, this);
    // Stop does not remove this handler, so the flag keeps a sequence of Init, Stop and Init from
    // adding it twice.
    if (!std::exchange(m_IsWatchingShutdown, true)) {
        // The SDK's own end stops the timer too, as the process's end would.
        V3SDKManager::Instance().ShuttingDown.Add([this] { Stop(); });
    }
    // Stop leaves this set; m_IsRunning is the flag that follows the timer.
    isInit = true;
}

// Ends the wait between ticks and lets the next Init start again. A request that was already sent
// is not tied to this token.
void SDKAuthRefreshManager::Stop()
{
    SdkLog("stop");
    m_Timer.Cancel();
    m_IsRunning = false;
}

void SDKAuthRefreshManager::OnDestroy()
{
    SdkLog("OnDestroy");
    Stop();
}

void SDKAuthRefreshManager::RefreshAccountToken()
{
    SdkLog("RefreshAccountToken");
    const V3SDKManager& hub = V3SDKManager::Instance();
    if (hub.AccountToken().empty()) {
        SdkLog("RefreshAccountToken but AccountToken is empty, return, do nothing");
        return;
    }
    const std::string clientId = SDKCore::ClientId();
    const std::string scopes = Join(",", SDKAuth::DefaultScope());
    SdkLog("name = {0} path = {1} clientId = {2} scopes = {3}", "Auth", "/refresh/token", clientId, scopes);
    SDKCore::ZUBAccountRequest(Names::ServerName::Auth, "/refresh/token", SDKCore::Method::Get,
                               {{"client_id", clientId}, {"scopes", scopes}}, &RefreshAccountTokenCallback);
}

void SDKAuthRefreshManager::RefreshAccountTokenCallback(bool success, const std::string& message,
                                                        const std::string& data)
{
    SdkLog("RefreshAccountTokenCallback success:{0}, message:{1}", success, message);
    // The stored tokens stay untouched, and the character step is skipped for this round.
    if (!success) {
        return;
    }
    // A reference, so the assignments below change the session's own record.
    SDKAuthResultInfo& account = V3SDKManager::Instance().AuthResultInfo;
    try {
        const Json answer = CommonUtil::String2dict(data);
        const std::string jwt = answer.Get("jwt").Text();
        const std::string expireAt = answer.Get("expire_at").Text();
        SdkLog("result expire_at = {0}", expireAt);
        SdkLog("befor = {0}", account.ToString());
        // An answer without a token keeps the one the session has, and the character's token is still renewed
        // with it while it lasts.
        if (!jwt.empty()) {
            account.jwt = jwt;
        }
        if (!expireAt.empty()) {
            account.expire_at = Parse<int64_t>(expireAt);
        }
        SdkLog("after = {0}", account.ToString());
    } catch (...) {
        SdkLog("RefreshAccountToken failed: {0}", CommonUtil::CurrentExceptionMessage());
        return;
    }
    RefreshCharacterToken();
}

void SDKAuthRefreshManager::RefreshCharacterToken()
{
    const V3SDKManager& hub = V3SDKManager::Instance();
    if (hub.AccountToken().empty()) {
        LogError("Account token is empty!");
        return;
    }
    // The second of expiry already counts as expired: with expire_at 1000, a refresh at 999 goes
    // ahead and one at 1000 stops.
    if (Clock::UnixSeconds() >= hub.AuthResultInfo.expire_at) {
        LogError(Format("Account token expire_at {0}!", hub.AuthResultInfo.expire_at));
        return;
    }
    if (hub.CharacterInfo.CharacterId.empty()) {
        LogError("characterId is empty!");
        return;
    }
    // Goes to the gateway directly and not through SDKAuth::DoCharacterAuthorize, so a background
    // renewal does not call back into the game or restart the timer.
    SDKGateway::CharacterAuthorize(hub.CharacterInfo.CharacterId, Join(",", SDKAuth::DefaultScope()),
                                   &RefreshCharacterTokenCallback);
}

void SDKAuthRefreshManager::RefreshCharacterTokenCallback(bool success, const std::string& message,
                                                          const std::string& data)
{
    SdkLog("RefreshCharacterTokenCallback success:{0}, message:{1}", success, message);
    if (!success) {
        return;
    }
    if (CommonUtil::String2dict(data).Get("jwt").Text().empty()) {
        // An error body: the working character token and the gateway's result stay as they are.
        SdkLog("RefreshCharacterToken answered no token");
        return;
    }
    // Reached only with a token in the reply, the same condition that DoCharacterAuthorize sets
    // before it stores a result.
    V3SDKManager::Instance().GateWayResultInfo.SetGateway2Info(data);
}

} // namespace ZUB

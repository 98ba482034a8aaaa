/*
 * Keeps the player's id, name, head and power in step with the server. The log-in answer gives the
 * id at once, and the full record is then requested and replaces it on arrival; power comes in
 * messages of its own. Fields are set before their event fires, so listeners read the new values.
 */
#include "script/player/LPlayer.h"

#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "net/messages/MessageMgr.h"
#include "online/login/LLogin.h"
#include "protocol/messages/common.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player_info.h"

namespace Q7::ScriptCore {

// The log-in module is looked up at each call, not while statics are being initialised.
std::function<Ptr<cspb::LoginAck>()> LPlayer::LastLoginAck = [] { return LLogin::I().LoginAck(); };

void LPlayer::Init()
{
    MessageMgr::RegisterMsg(this, &LPlayer::OnPlayerSelfInfoAck);
    MessageMgr::RegisterMsg(this, &LPlayer::OnPowerNtf);
}

void LPlayer::DeInit()
{
    MessageMgr::UnregisterMsg(this);
}

void LPlayer::OnLoginSucceed()
{
    // An emptied function counts as no answer, the same as a null result.
    const Ptr<cspb::LoginAck> answer = LastLoginAck ? LastLoginAck() : nullptr;
    if (!answer) {
        D::I().Warning("No answer to the log-in is kept; the player's record stays as it was");
        return;
    }
    InitPlayerInfo(answer);
    MessageMgr::Send(*New<cspb::PlayerInfoReq>());
}

void LPlayer::InitPlayerInfo(const Ptr<cspb::LoginAck>& loginAck)
{
    PlayerId = loginAck->playerInfo->unifyInfo->ID;
}

void LPlayer::OnPlayerSelfInfoAck(const cspb::PlayerInfoAck& ack)
{
    const Ptr<cspb::UnifyPlayerInfo>& info = ack.info->unifyInfo;
    PlayerId = info->ID;
    PlayerHeadInfo = info->head;
    PlayerName = PlayerHeadInfo->name;
    EventMgr::I().FireEvent(this, TEventPlayerInfoReceived{});
}

void LPlayer::OnPowerNtf(const cspb::PowerNtf& ntf)
{
    Power = ntf.power;
    EventMgr::I().FireEvent(this, TEventPlayerPowerNtf{});
}

} // namespace Q7::ScriptCore

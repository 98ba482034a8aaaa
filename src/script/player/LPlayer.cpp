#include "script/player/LPlayer.h"

#include "core/events/EventMgr.h"
#include "net/messages/MessageMgr.h"
#include "online/login/LLogin.h"
#include "protocol/messages/common.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player_info.h"

namespace Q7::ScriptCore {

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
    InitPlayerInfo(LastLoginAck());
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

/*
 * Sends the request to move on and returns at once; the tip is shown from the callback that runs
 * when the scene notification arrives, so callers can't rely on it having happened.
 */
#include "game/city/building/PaddleWheelMgr.h"

#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "protocol/messages/city.h"
#include "script/tips/FloatTips.h"

namespace Q7::ScriptGame::City {
namespace {

constexpr int64_t kTipDisplayKey = 15111053;

} // namespace

void PaddleWheelMgr::StartPaddleWheelMove()
{
    MsgProcessing::Wait<cspb::CitySceneNtf>(MessageMgr::Send(cspb::GotoNextSceneReq()), &PaddleWheelMgr::I(), [] {
        FloatTips::I().FloatMsg("开始移动明轮...请等待", FloatTips::TipsType::Normal, kTipDisplayKey);
    });
}

} // namespace Q7::ScriptGame::City

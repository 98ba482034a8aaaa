/*
 * Keeps the ids of started, finished and weak guides and turns changes to them into server
 * requests and events. A trigger passes the checks, enters the start list or the weak list by its
 * table row, and is announced with TEventOnGuideDataChange; an end takes the id out again and
 * fires the same event. GuideSystem listens to that event and reads the lists to choose what to
 * run, so the lists are changed before the event is fired. Init opens the model for checked
 * triggers and DeInit closes it.
 */
#include "game/guide/GuideModel.h"

#include "config/tables/guide.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "game/kit/config/ConditionChecker.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"

#include <algorithm>
#include <string>

namespace Q7::ScriptGame::Guide {

using QEL::D;
using QEL::EventMgr;
using QEL::MessageMgr;

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id)
{
    return std::ranges::find(ids, id) != ids.end();
}

std::string Join(const std::vector<int32_t>& ids)
{
    std::string text;
    for (const int32_t id : ids) {
        // The comma goes in once there is text before it: 3 and 7 give "3,7", and an empty list
        // gives an empty string.
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

bool AllHold(const std::vector<Cfg::Condition>& conditions)
{
    const Cfg::Condition* failed = nullptr;
    // An empty list counts as fulfilled without asking the checker. The pointer handed over for a
    // failed condition is not read, since the callers need a plain yes or no.
    return conditions.empty() || ConditionChecker::Check(&conditions, failed);
}

} // namespace

void GuideModel::Init(const Ptr<cspb::GuideNtf>& ntf)
{
    m_StartList = ntf ? ntf->curGuideIDs : std::vector<int32_t>{};
    m_FinishList = ntf ? ntf->finishGuideIDs : std::vector<int32_t>{};
    m_BreakPointId = ntf ? ntf->curBreakingStepID : 0;
    m_WeakGuideList.clear();
    BlackBoard = New<GuideTreeBlackBoard>();
    m_StartGuideReq = New<cspb::StartGuideReq>();
    m_FinishGuideReq = New<cspb::FinishGuideReq>();
    m_StartStepIdReq = New<cspb::StartGuideStepReq>();
    m_IsActive = true;
    // A step whose answer was lost with the connection is not sent again: the tree goes on once the next log-in has
    // dropped every awaited mark. The reconnect's own event is no such sign, since the entrance's answer and the
    // blurred screen raise it too, before the new connection has logged in: a step sent then is refused.
    DumpList();
}

void GuideModel::DeInit()
{
    m_IsActive = false;
    // GuideSystem ticks no tree while this message is marked as being sent, so a mark left over
    // from the old session would hold up the guides of the next one.
    MessageMgr::CleanSendingState<cspb::StartGuideStepReq>();
    m_StartList.clear();
    m_FinishList.clear();
    m_WeakGuideList.clear();
    m_BreakPointId = 0;
}

void GuideModel::DumpList() const
{
    D::G("GuideModel").Log("强引导触发列表：{0}", Join(m_StartList));
    D::G("GuideModel").Log("强引导完成列表：{0}", Join(m_FinishList));
}

void GuideModel::RequestTriggerGuide(int32_t guideId)
{
    // Between log-out and the next log-in the lists are empty, and every guide would look new.
    if (!m_IsActive) {
        return;
    }
    const Ptr<XCfg::Direction> row = XCfg::Direction::I().Get(guideId);
    if (!row || CheckIsNotNew(guideId)) {
        return;
    }
    // Both condition columns of the row must hold; one failed condition in either stops the
    // trigger.
    if (!AllHold(row->ConditionCheck) || !AllHold(row->Condition)) {
        return;
    }
    TriggerGuide(guideId);
}

bool GuideModel::CheckIsNotNew(int32_t guideId) const
{
    return Contains(m_StartList, guideId) || Contains(m_FinishList, guideId);
}

void GuideModel::TriggerGuide(int32_t guideId)
{
    const Ptr<XCfg::Direction> row = XCfg::Direction::I().Get(guideId);
    // The row decides whether the guide is forced and so which list it joins; an id without a row
    // is ignored.
    if (!row) {
        return;
    }
    if (row->IsForced) {
        RequestGuideStart(guideId);
        m_StartList.push_back(guideId);
        D::I().Log("强引导触发：{0}", guideId);
    } else {
        m_WeakGuideList.push_back(guideId);
        D::I().Log("弱引导触发：{0}", guideId);
    }
    EventMgr::I().FireEvent({}, TEventOnGuideDataChange{.GuideId = guideId, .IsEnd = false});
}

void GuideModel::RequestGuideStart(int32_t guideId)
{
    // Init makes this message beforehand; the check covers a call that comes before the first
    // Init.
    if (!m_StartGuideReq) {
        m_StartGuideReq = New<cspb::StartGuideReq>();
    }
    m_StartGuideReq->guideID = guideId;
    MessageMgr::Send(*m_StartGuideReq);
}

void GuideModel::RequestGuideEnd(int32_t guideId)
{
    const Ptr<XCfg::Direction> row = XCfg::Direction::I().Get(guideId);
    if (!row) {
        return;
    }
    if (row->IsForced) {
        std::erase(m_StartList, guideId);
        // A guide already on the finish list is not reported to the server a second time, but its
        // end event still goes out below.
        if (!Contains(m_FinishList, guideId)) {
            m_FinishList.push_back(guideId);
            if (!m_FinishGuideReq) {
                m_FinishGuideReq = New<cspb::FinishGuideReq>();
            }
            m_FinishGuideReq->guideID = guideId;
            MessageMgr::Send(*m_FinishGuideReq);
        }
    } else {
        std::erase(m_WeakGuideList, guideId);
    }
    D::I().Log("引导完成：{0}", guideId);
    // The id has left its list by now. GuideSystem takes the front entry when it handles this
    // event and would otherwise pick the same guide again.
    EventMgr::I().FireEvent({}, TEventOnGuideDataChange{.GuideId = guideId, .IsEnd = true});
}

void GuideModel::RequestGuideStepStart(int32_t stepId, bool breakPoint)
{
    // The mark is set outright, not raised to a maximum. With the mark at 120, CheckStepIdIsPass
    // is true for 119 and 120 and false for 121.
    if (breakPoint) {
        m_BreakPointId = stepId;
    }
    if (!m_StartStepIdReq) {
        m_StartStepIdReq = New<cspb::StartGuideStepReq>();
    }
    m_StartStepIdReq->stepID = stepId;
    m_StartStepIdReq->isBreaking = breakPoint;
    MessageMgr::Send(*m_StartStepIdReq, true);
}

bool GuideModel::CheckGuideIsFinished(int32_t guideId) const
{
    return Contains(m_FinishList, guideId);
}

} // namespace Q7::ScriptGame::Guide

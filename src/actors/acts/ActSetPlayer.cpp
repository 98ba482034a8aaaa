/*
 * Plays one act set at a time from a pooled request, stopping the previous set before the next one
 * starts. The request's hit and end listeners go straight to the set, while its action-end
 * listener is held here by cookie and called from the player's own handler. That handler also
 * forgets the current cookie, and a reset drops the held listeners after stopping the set.
 */
#include "actors/acts/ActSetPlayer.h"

#include "actors/acts/ActMgr.h"
#include "core/pool/ObjectPool.h"

namespace Q7::ScriptCore {
namespace {

QEL::Utility::ObjectPool<ActSetPlayData>& PlayDataPool()
{
    static QEL::Utility::ObjectPool<ActSetPlayData> m_ObjectPool(&ActSetPlayData::OnGet, &ActSetPlayData::OnRelease);
    return m_ObjectPool;
}

} // namespace

Ptr<ActSetPlayData> ActSetPlayData::Get()
{
    return PlayDataPool().Get();
}

void ActSetPlayData::Release(const Ptr<ActSetPlayData>& info)
{
    PlayDataPool().Release(info);
}

void ActSetPlayData::OnGet(ActSetPlayData& info)
{
    info.EnvironmentVariables.clear();
}

// Drops the callbacks so that an idle request holds on to none. The set name and common info stay
// as they were, so the next user fills in both.
void ActSetPlayData::OnRelease(ActSetPlayData& info)
{
    info.EnvironmentVariables.clear();
    info.eventEnd = nullptr;
    info.eventHitTarget = nullptr;
    info.eventActionEnd = nullptr;
}

bool ActSetPlayer::StartActSet(const Ptr<ActSetPlayData>& playData, std::int64_t& actSetCookieId)
{
    StopAll();
    actSetCookieId = -1;
    Ptr<ActSet> set;
    actSetCookieId = ActMgr::StartActSet(playData->actSetName, set);
    // By now the previous set is already stopped and the current cookie is -1.
    if (actSetCookieId == ActMgr::Invalid) {
        return false;
    }
    m_CurrentPlayingCookieID = actSetCookieId;
    set->CommonInfo = playData->CommonInfo;
    for (const auto& [key, value] : playData->EnvironmentVariables) {
        set->EnvironmentVariables.insert_or_assign(key, value);
    }
    m_ActSetEventActionEnd.try_emplace(actSetCookieId, playData->eventActionEnd);
    if (playData->eventActionEnd) {
        set->EventHandler.AddEvent(ActSetEventType::ActionEnd, {this, &ActSetPlayer::OnEventActionEnd});
    }
    if (playData->eventHitTarget) {
        set->EventHandler.AddEvent(ActSetEventType::HitTarget, playData->eventHitTarget);
    }
    if (playData->eventEnd) {
        set->EventHandler.AddEvent(ActSetEventType::End, playData->eventEnd);
    }
    // Released last, because releasing clears the variables and listeners copied above.
    ActSetPlayData::Release(playData);
    return true;
}

void ActSetPlayer::OnEventActionEnd(const ActResultInfo& resultInfo)
{
    const std::int64_t cookie = resultInfo.actSetCookie;
    if (cookie > 0) {
        if (const auto found = m_ActSetEventActionEnd.find(cookie); found != m_ActSetEventActionEnd.end()) {
            // Copied and erased before the call, so the listener may start another set or reset
            // the player, and a second action end finds nothing to call.
            const ActSetEvent listener = found->second;
            m_ActSetEventActionEnd.erase(found);
            listener(resultInfo);
        }
    }
    // If set 7 ends and its listener has just started set 8, the current cookie is already 8 and
    // is kept.
    if (cookie == m_CurrentPlayingCookieID) {
        m_CurrentPlayingCookieID = -1;
    }
}

void ActSetPlayer::StopAll()
{
    if (m_CurrentPlayingCookieID > 0) {
        ActMgr::CancelActSetImmediate(m_CurrentPlayingCookieID);
    }
    m_CurrentPlayingCookieID = -1;
}

void ActSetPlayer::Reset()
{
    StopAll();
    m_ActSetEventActionEnd.clear();
}

} // namespace Q7::ScriptCore

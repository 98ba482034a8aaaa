/*
 * Keeps the latest server state of each decree and the player's choice of square music.
 * RequestPublishDecree notes the decree and its callback and sends the request; OnDecreeChange
 * later receives the notice, matches it to that request, updates the map and fires
 * TEventOnDecreeChange. Dialogue types of decrees published here wait in a queue until
 * GetPolicyDialogType takes them. The music choice lives in the preferences instead, so DeInit
 * does not clear it.
 */
#include "game/management/decree/LDecreeMgr.h"

#include "config/store/RowOrNone.h"
#include "config/tables/policies.h"
#include "core/events/EventMgr.h"
#include "engine/platform/Preferences.h"
#include "game/management/decree/DecreeEvents.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::RationCenter {
namespace {

using engine::Preferences;

} // namespace

void LDecreeMgr::Init()
{
    MessageMgr::RegisterMsg(this, &LDecreeMgr::OnDecreeChange);
}

void LDecreeMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    m_DecreeCdData.clear();
    m_PolicyQueue.clear();
    m_OnPublishSuccess = {};
    m_RequestedPolicyId = 0;
    m_CurMusicPolicyId = 0;
}

bool LDecreeMgr::IsMusicPolicy(std::int32_t policyId)
{
    const Ptr<XCfg::Policy> row = Cfg::RowOrNone<XCfg::Policy>(policyId);
    return row && row->Typ == XCfg::PolicyType::I().SquareMusic();
}

// Id and callback are stored before the send, so they are in place whenever the answer comes.
// There is room for one request: a second one also replaces the awaited id, and a notice about the
// first decree then only updates its state.
void LDecreeMgr::RequestPublishDecree(std::int32_t decreeCfgId, Action<std::int32_t> onPublishSuccess)
{
    m_RequestedPolicyId = decreeCfgId;
    m_OnPublishSuccess = std::move(onPublishSuccess);
    cspb::DistributionCenterPolicyReq request;
    request.policyID = decreeCfgId;
    MessageMgr::Send(request);
}

void LDecreeMgr::OnDecreeChange(const cspb::DistributionCenterPolicyNtf& ntf)
{
    for (const Ptr<cspb::PolicyInfo>& info : ntf.infoList) {
        const Ptr<XCfg::Policy> row = Cfg::RowOrNone<XCfg::Policy>(info->policyID);
        if (row && row->Typ == XCfg::PolicyType::I().SquareMusic()) {
            // Only the newest music decree is kept.
            if (m_CurMusicPolicyId >= 1) {
                // If decree 7 is current and 9 arrives, 7 is dropped and 9 takes its place. If 7
                // arrives again, it is erased here and stored anew at the end of the loop body.
                m_DecreeCdData.erase(m_CurMusicPolicyId);
            }
            m_CurMusicPolicyId = info->policyID;
        }
        // A single entry answers the pending request only when it is about the requested decree: the server also
        // sends single entries of its own, such as the state at log-in.
        if (ntf.infoList.size() == 1 && m_RequestedPolicyId != 0 && info->policyID == m_RequestedPolicyId) {
            // The callback is copied and the pending state cleared before the call, so a callback
            // that publishes another decree does not have its new request wiped.
            const Action<std::int32_t> onSuccess = m_OnPublishSuccess;
            m_OnPublishSuccess = {};
            m_RequestedPolicyId = 0;
            if (row) {
                // Queued even while the module is inactive; the readers of the queue check that
                // themselves.
                m_PolicyQueue.push_back(row->DialogueType);
            }
            onSuccess(info->policyID);
        }
        // Stored even when the decree has no config row.
        m_DecreeCdData.insert_or_assign(info->policyID, info);
    }
    // Fired once after the whole list, so listeners see all entries of the notice in place.
    EventMgr::I().FireEvent({}, TEventOnDecreeChange{});
}

bool LDecreeMgr::TryGetDecreeCd(std::int32_t policyCfgId, std::int64_t& coolTime, std::int64_t& effectEndTime) const
{
    if (const Ptr<cspb::PolicyInfo>* info = m_DecreeCdData.Find(policyCfgId)) {
        coolTime = (*info)->cd;
        effectEndTime = (*info)->endTs;
        return true;
    }
    coolTime = 0;
    effectEndTime = 0;
    return false;
}

int LDecreeMgr::PublishedPolicyCount() const
{
    return m_IsActive ? static_cast<int>(m_PolicyQueue.size()) : 0;
}

// Removes what it returns, so each published decree is talked about once. It also gives 0 when the
// queue is empty; while inactive the queue is kept for later.
std::int32_t LDecreeMgr::GetPolicyDialogType()
{
    if (!m_IsActive || m_PolicyQueue.empty()) {
        return 0;
    }
    const std::int32_t type = m_PolicyQueue.front();
    m_PolicyQueue.pop_front();
    return type;
}

std::int32_t LDecreeMgr::FirstMusicPolicyId()
{
    const std::int32_t music = XCfg::PolicyType::I().SquareMusic();
    const Ptr<XCfg::Policy> row =
        XCfg::Policy::I().FindOne([music](const Ptr<XCfg::Policy>& policy) { return policy->Typ == music; });
    return row ? row->Id : 0;
}

std::int32_t LDecreeMgr::CurMusicId() const
{
    return Preferences::HasKey(m_MusicNameSaveKey) ? Preferences::GetInt(m_MusicNameSaveKey) : FirstMusicPolicyId();
}

std::int32_t LDecreeMgr::CurMusicPolicy() const
{
    // A decree counts as running only while its end lies after now: with an end of 5000, it no
    // longer does at 5000.
    const std::int64_t now = GameTime::I().Time();
    for (const auto& [id, info] : m_DecreeCdData) {
        if (IsMusicPolicy(id) && info->endTs > now) {
            return id;
        }
    }
    return CurMusicId();
}

void LDecreeMgr::SetBgMusic(std::int32_t musicId)
{
    // Also true when nothing is stored and the id is the table's first music decree; nothing is
    // written then.
    if (musicId == CurMusicId()) {
        return;
    }
    Preferences::SetInt(m_MusicNameSaveKey, musicId);
    Preferences::Save();
}

Ptr<XCfg::Bgm> LDecreeMgr::TrackOf(std::int32_t musicPolicyId)
{
    const Ptr<XCfg::Policy> policy = Cfg::RowOrNone<XCfg::Policy>(musicPolicyId);
    return policy ? Cfg::RowOrNone<XCfg::Bgm>(policy->Music) : nullptr;
}

std::string LDecreeMgr::GetCdBgm() const
{
    // Reads the stored id directly and falls back to 0, not to the table's first music decree as
    // CurMusicId does.
    const Ptr<XCfg::Bgm> track = TrackOf(Preferences::GetInt(m_MusicNameSaveKey, 0));
    return track ? track->Music : std::string();
}

// With the key gone, CurMusicId returns the first music decree of the table again.
void LDecreeMgr::ClearCDBgm()
{
    if (Preferences::HasKey(m_MusicNameSaveKey)) {
        Preferences::DeleteKey(m_MusicNameSaveKey);
        Preferences::Save();
    }
}

} // namespace Q7::ScriptGame::RationCenter

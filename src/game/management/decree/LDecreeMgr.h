#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Callback.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <deque>
#include <string>

namespace cspb {
class DistributionCenterPolicyNtf;
class PolicyInfo;
} // namespace cspb

namespace XCfg {
struct Bgm;
} // namespace XCfg

namespace Q7::ScriptGame::RationCenter {

/// The city's decrees: the state of each as the server last sent it, the publishing of one, the chatter of the
/// decrees that this client published, and the music that the player chose for the square. A sub-module of the
/// ration centre. Main thread only.
///
///     LDecreeMgr::I().RequestPublishDecree(id, {this, &UIPolicyPublish::OnPublished});
class LDecreeMgr final : public SingletonActivableSubModule<LDecreeMgr>
{
public:
    /// The preference that holds the chosen music decree.
    static constexpr const char* m_MusicNameSaveKey = "GameBgMusic";

    void Init() override;
    /// Also forgets a publish that is still unanswered, so that the next account's notices do not answer it.
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }

    /// The answer is a notice of this decree alone; `onPublishSuccess` then hears its id. A later request replaces the
    /// callback.
    void RequestPublishDecree(std::int32_t decreeCfgId, Action<std::int32_t> onPublishSuccess);

    /// The times at which the decree's cooldown and its effect end; false, and both 0, when the server sent none.
    bool TryGetDecreeCd(std::int32_t policyCfgId, std::int64_t& coolTime, std::int64_t& effectEndTime) const;

    /// The dialogue types of the decrees published here and not yet talked about; none while inactive.
    int PublishedPolicyCount() const;
    /// Takes the oldest; 0 while inactive.
    std::int32_t GetPolicyDialogType();

    /// The music decree whose effect runs now, else the chosen one.
    std::int32_t CurMusicPolicy() const;
    /// The chosen music decree, else the first of the table.
    std::int32_t CurMusicId() const;
    /// The first music decree of the table, 0 when there is none.
    static std::int32_t FirstMusicPolicyId();
    void SetBgMusic(std::int32_t musicId);
    /// The music state of the chosen track; empty when anything on the way is missing.
    std::string GetCdBgm() const;
    void ClearCDBgm();

    static bool IsMusicPolicy(std::int32_t policyId);
    /// The record of the track that a music decree plays; none when the decree or its track has no row.
    static Ptr<XCfg::Bgm> TrackOf(std::int32_t musicPolicyId);

    void OnDecreeChange(const cspb::DistributionCenterPolicyNtf& ntf);

private:
    OrderedMap<std::int32_t, Ptr<cspb::PolicyInfo>> m_DecreeCdData;
    Action<std::int32_t> m_OnPublishSuccess;
    /// The decree of the request that waits for its answer; 0 when none does.
    std::int32_t m_RequestedPolicyId = 0;
    std::int32_t m_CurMusicPolicyId = 0;
    std::deque<std::int32_t> m_PolicyQueue;
};

} // namespace Q7::ScriptGame::RationCenter

/*
 * Draws one music decree as a record in a looping list and passes a click on it back to the list's
 * owner. SetMusicInfo stores the decree and the callback, then sets the name, the lock and the
 * playing look from LDecreeMgr and the track's condition. OnShow keeps the list item, whose index
 * OnClick hands to the callback along with the decree id.
 */
#include "game/management/decree/PolicyMusicItem.h"

#include "config/tables/policies.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/decree/LDecreeMgr.h"
#include "ui/UIHelper.h"
#include "ui/lists/QELLoopListViewItem.h"

namespace Q7::ScriptGame {
namespace {

using RationCenter::LDecreeMgr;

constexpr float kPlateGrowTime = 0.2f;
constexpr float kPlateStartScale = 0.7f;

} // namespace

bool PolicyMusicItem::IsUnlocked(std::int32_t musicPolicyId)
{
    const Ptr<XCfg::Bgm> track = LDecreeMgr::TrackOf(musicPolicyId);
    const Cfg::Condition* failed = nullptr;
    // A decree without a track counts as locked. The null test has to stand first, since the
    // condition is read through the pointer.
    return track && ConditionChecker::Check(&track->Condition, failed);
}

void PolicyMusicItem::OnLoad(const Ref<QELLoopListView>& /*list*/, const Ref<QELLoopListViewItem>& /*item*/)
{
    V->OnBtnClick = {this, &PolicyMusicItem::OnClick};
}

void PolicyMusicItem::OnShow(const Ref<QELLoopListViewItem>& item)
{
    m_ListViewItem = item;
    UIHelper::SetItemGrey(item->GetNode(), false);
}

void PolicyMusicItem::OnRecyle(const Ref<QELLoopListViewItem>& item)
{
    // The list uses the object again for other decrees, so neither the callback nor a running
    // tween may outlast this use.
    m_OnPlayMusic = {};
    engine::Tweens::Kill(V->GoPlayingPlate);
    UIHelper::SetItemGrey(item->GetNode(), false);
}

void PolicyMusicItem::SetMusicInfo(std::int32_t musicPolicyId, Action<std::int32_t, int> onPlayMusic)
{
    m_MusicPolicyId = musicPolicyId;
    m_OnPlayMusic = std::move(onPlayMusic);
    const Ptr<XCfg::Bgm> track = LDecreeMgr::TrackOf(musicPolicyId);
    V->Name->SetText(track ? I18nUtils::ToLocalization(track->Name, track) : std::string());
    const bool unlocked = IsUnlocked(musicPolicyId);
    // The current decree looks as if it plays only while its conditions hold; otherwise it keeps
    // the plain plate and gets the lock.
    SetMusicIsPlaying(musicPolicyId == RationCenter::LDecreeMgr::I().CurMusicId() && unlocked);
    V->GoLock->SetActive(!unlocked);
    if (!unlocked) {
        UIHelper::SetItemGrey(V->Root, true);
    }
}

void PolicyMusicItem::SetMusicIsPlaying(bool playing)
{
    // A tween still growing the plate would go on writing over the scale set below.
    engine::Tweens::Kill(V->GoPlayingPlate);
    if (playing) {
        V->GoPlayingPlate->SetLocalScale(Vector3(kPlateStartScale, kPlateStartScale, kPlateStartScale));
        engine::Tweens::Scale(V->GoPlayingPlate, Vector3::One, kPlateGrowTime);
    } else {
        V->GoPlayingPlate->SetLocalScale(Vector3::Zero);
    }
    V->GoPlate->SetActive(!playing);
    V->GoPlayState->SetActive(playing);
    if (const Ref<engine::ClipPlayer> clips = V->GoPlayState->GetComponent<engine::ClipPlayer>()) {
        clips->SetEnabled(playing);
    }
}

void PolicyMusicItem::OnClick()
{
    if (m_ListViewItem) {
        m_OnPlayMusic(m_MusicPolicyId, m_ListViewItem->ItemIndex);
    }
}

} // namespace Q7::ScriptGame

/*
 * Runs the record player, from choosing a record to the start of its music. Clicks on a record and
 * the two arrow buttons both end in PreParePlayMusic, which checks the choice, starts the snap of
 * the row, lifts the rod and stores the decree in LDecreeMgr. When the snap ends,
 * OnSnapItemFinished lowers the rod, and the end of that turn calls StartPlayMusic, which fires
 * TEventPolicyMusicChange. The flag m_IsFinishSnapPlayMusic links these steps, while m_IsPlaying
 * lets Update turn the plate.
 */
#include "game/management/decree/UIPolicyMusic.h"

#include "config/tables/policies.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/decree/DecreeEvents.h"
#include "game/management/decree/LDecreeMgr.h"
#include "game/management/decree/PolicyMusicItem.h"
#include "script/tips/FloatTips.h"
#include "ui/lists/ListSettings.h"

#include <algorithm>

namespace Q7::ScriptGame {

using RationCenter::LDecreeMgr;

UIPolicyMusic::UIPolicyMusic()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UIPolicyMusic::OnLoad()
{
    const std::int32_t music = XCfg::PolicyType::I().SquareMusic();
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::Policy>(), [&](const Ptr<XCfg::Policy>& row) {
        if (row->Typ == music) {
            m_MusicPolicyIds.push_back(row->Id);
        }
    });
    m_CurPolicyMusicId = LDecreeMgr::I().CurMusicId();
    const auto found = std::ranges::find(m_MusicPolicyIds, m_CurPolicyMusicId);
    // If the current decree is not among the collected ids, the row starts at its first record.
    m_CurMusicIndex = found == m_MusicPolicyIds.end() ? 0 : static_cast<int>(found - m_MusicPolicyIds.begin());

    V->OnCloseBtnClick = {this, &UIPolicyMusic::OnCloseClickSelf};
    V->OnRightBtnClick = {this, [this] { SetSnapIndex(1); }};
    V->OnLeftBtnClick = {this, [this] { SetSnapIndex(-1); }};

    V->MusicList->mOnSnapItemFinished = {this, &UIPolicyMusic::OnSnapItemFinished};
    LoopListViewInitParam param;
    param.mSmoothDumpRate = 0.1f;
    param.mSnapVecThreshold = 99999;
    // The count of -1 stands for an endless row, so indices can be negative or run past the last
    // record; OnGetItemByIndex wraps them.
    V->MusicList->InitListView(-1, {this, &UIPolicyMusic::OnGetItemByIndex}, {}, param,
                               ItemContainerOf<PolicyMusicItem>());
    V->MusicList->SetSnapTargetItemIndex(m_CurMusicIndex);
    UpdateEnable = true;
}

Ref<QELLoopListViewItem> UIPolicyMusic::OnGetItemByIndex(QELLoopListView& list, int index)
{
    if (m_MusicPolicyIds.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(m_MusicPolicyIds.size());
    // The remainder of a negative index is negative in C++, hence the added count and the second
    // remainder. With 5 records, index -1 gives -1, then 4, the last record; index 7 gives 2, then
    // 7, then 2 again.
    const std::int32_t id = m_MusicPolicyIds[((index % count) + count) % count];
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("MusicItem");
    if (!item) {
        return nullptr;
    }
    if (const Ptr<PolicyMusicItem> record = item->LoopListItemContainer.As<PolicyMusicItem>()) {
        record->SetMusicInfo(id, {this, &UIPolicyMusic::PreParePlayMusic});
    }
    return item;
}

void UIPolicyMusic::OnRefresh()
{
    InitPlayMusic();
}

void UIPolicyMusic::RefreshTitle()
{
    const Ptr<XCfg::Bgm> track = m_CurPolicyMusicId >= 1 ? LDecreeMgr::TrackOf(m_CurPolicyMusicId) : nullptr;
    V->Title->SetText(track ? I18nUtils::ToLocalization(track->Name, track) : std::string());
}

void UIPolicyMusic::InitPlayMusic()
{
    RefreshTitle();
    // On opening, the rod is put straight at its angle without a turn. A current decree that is
    // locked leaves the player idle, just as having none does.
    if (m_CurPolicyMusicId > 0 && PolicyMusicItem::IsUnlocked(m_CurPolicyMusicId)) {
        SetRod(kRodPlayingAngle);
        SetSoundEffect(true);
        StartPlayMusic();
    } else {
        SetRod(kRodIdleAngle);
        SetSoundEffect(false);
    }
}

void UIPolicyMusic::StartPlayMusic()
{
    m_IsPlaying = true;
    // The choice is now carried out, so a later snap of the row must not lower the rod once more.
    m_IsFinishSnapPlayMusic = false;
    const Ptr<XCfg::Bgm> track = LDecreeMgr::TrackOf(m_CurPolicyMusicId);
    EventMgr::I().FireEvent(this, RationCenter::TEventPolicyMusicChange{track ? track->Music : std::string()});
}

void UIPolicyMusic::StopPlayMusic()
{
    // Called at the end of the lifting turn. PreParePlayMusic has stored the new id by then, so
    // the title changes to the new track here.
    m_IsPlaying = false;
    RefreshTitle();
}

void UIPolicyMusic::Update(float deltaTime)
{
    if (m_IsPlaying && V && V->GoPlate) {
        const Vector3 euler = V->GoPlate->LocalEulerAngles();
        // Multiplying by the frame time keeps the speed the same at any frame rate: at 15 degrees
        // per second, a frame of 0.1 seconds adds 1.5 degrees.
        V->GoPlate->SetLocalEulerAngles(Vector3(euler.x, euler.y, euler.z + m_RotationSpeed * deltaTime));
    }
}

void UIPolicyMusic::SetSnapIndex(int offset)
{
    const int target = V->MusicList->CurSnapNearestItemIndex() + offset;
    std::int32_t id = 0;
    // The id comes from the neighbouring record itself. If that record is not among the shown
    // items, the id stays 0 and PreParePlayMusic returns without moving the row.
    if (const Ref<QELLoopListViewItem> item = V->MusicList->GetShownItemByItemIndex(target)) {
        if (const Ptr<PolicyMusicItem> record = item->LoopListItemContainer.As<PolicyMusicItem>()) {
            id = record->MusicPolicyId();
        }
    }
    PreParePlayMusic(id, target);
}

void UIPolicyMusic::PreParePlayMusic(std::int32_t musicPolicyId, int itemIndex)
{
    m_IsFinishSnapPlayMusic = false;
    if (musicPolicyId == 0) {
        return;
    }
    const Ptr<XCfg::Bgm> track = LDecreeMgr::TrackOf(musicPolicyId);
    if (!track) {
        return;
    }
    const Cfg::Condition* failed = nullptr;
    if (!ConditionChecker::Check(&track->Condition, failed)) {
        FloatTips::I().FloatMsg(ConditionChecker::ConditionDesc(failed));
        return;
    }
    // Choosing the current decree again ends here, before any sound is stopped or anything is
    // stored.
    if (musicPolicyId == m_CurPolicyMusicId) {
        return;
    }
    V->MusicList->SetSnapTargetItemIndex(itemIndex);
    SetSoundEffect(false);
    m_IsFinishSnapPlayMusic = true;

    SetRod(kRodPlayingAngle);
    // TurnRod is relative, so the rod was first set to 10; turning it by 40 - 10 = 30 degrees
    // brings it to the idle angle of 40.
    TurnRod(kRodIdleAngle - kRodPlayingAngle, &UIPolicyMusic::StopPlayMusic);

    // This must come before m_CurPolicyMusicId is overwritten, since the track to stop is found
    // through the old id.
    if (const Ptr<XCfg::Bgm> playing = LDecreeMgr::TrackOf(m_CurPolicyMusicId); playing && !playing->Music.empty()) {
        GameAudio::StopEvent(playing->Music);
    }
    m_CurPolicyMusicId = musicPolicyId;
    LDecreeMgr::I().SetBgMusic(musicPolicyId);
    // The listener comes after SetBgMusic because it asks LDecreeMgr for the music again, as
    // UICityPolicy::FreshList does.
    m_OnChangeSuccess();
}

void UIPolicyMusic::OnSnapItemFinished(QELLoopListView& list, QELLoopListViewItem& /*item*/)
{
    // Without an accepted choice pending, the end of a snap changes nothing.
    if (!m_IsFinishSnapPlayMusic) {
        return;
    }
    SetSoundEffect(true);
    // Starting from exactly 40 makes the turn of 10 - 40 = -30 degrees end at 10, even if the
    // lifting turn had not got to its end.
    SetRod(kRodIdleAngle);
    TurnRod(kRodPlayingAngle - kRodIdleAngle, &UIPolicyMusic::StartPlayMusic);
    // Each record compares its id with the current music in SetMusicInfo, so the redraw moves the
    // playing look to the new one.
    list.RefreshAllShownItem();
}

void UIPolicyMusic::SetRod(float degrees)
{
    // A turn still under way would keep changing the angle that is set here.
    engine::Tweens::Kill(V->GoRod);
    const Vector3 euler = V->GoRod->LocalEulerAngles();
    V->GoRod->SetLocalEulerAngles(Vector3(euler.x, euler.y, degrees));
}

void UIPolicyMusic::TurnRod(float degrees, void (UIPolicyMusic::*then)())
{
    const Vector3 euler = V->GoRod->LocalEulerAngles();
    // The tween's callback belongs to the window: once the window is gone it neither runs nor touches the rod.
    engine::Tweens::LocalRotate(V->GoRod, Vector3(euler.x, euler.y, euler.z + degrees), kRodTurnTime)
        ->OnComplete({this, then});
}

void UIPolicyMusic::SetSoundEffect(bool on)
{
    V->GoSoundEffect->SetActive(on);
    if (const Ref<engine::ClipPlayer> clips = V->GoSoundEffect->GetComponent<engine::ClipPlayer>()) {
        clips->SetEnabled(on);
    }
}

void UIPolicyMusic::OnDestroyed()
{
    if (V) {
        engine::Tweens::Kill(V->GoRod);
        engine::Tweens::Kill(V->GoPlate);
    }
    m_OnChangeSuccess = {};
}

} // namespace Q7::ScriptGame

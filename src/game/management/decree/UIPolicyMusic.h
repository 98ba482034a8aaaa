#pragma once

#include "game/Fwd.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

struct UIPolicyMusicView : UIView
{
    UIPolicyMusicView() : UIView("CityPolicy/Prefab/UIPolicyMusic") {}

    UIBind<QELText> Title{this, "contentBg/Player/MusicName"};
    UIBind<Node> GoRod{this, "contentBg/Player/Rod"};
    UIBind<Node> GoPlate{this, "contentBg/Player/Plate"};
    UIBind<Node> GoSoundEffect{this, "contentBg/Player/SoundEffect"};
    UIBind<QELLoopListView> MusicList{this, "contentBg/MusicList"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
    UIClick OnRightBtnClick{this, "contentBg/RightBtn"};
    UIClick OnLeftBtnClick{this, "contentBg/LeftBtn"};
};

/// The record player: the music decrees on an endless row of records. Choosing one lifts the tone arm, turns the row
/// to it, stores the choice and plays it. Main thread only.
class UIPolicyMusic final : public UIWndOf<UIPolicyMusicView>
{
public:
    /// The tone arm rests on the record at this angle, and lies aside at the other.
    static constexpr float kRodPlayingAngle = 10;
    static constexpr float kRodIdleAngle = 40;
    static constexpr float kRodTurnTime = 0.2f;
    /// Degrees per second of the turning plate.
    static constexpr float m_RotationSpeed = 15.0f;

    UIPolicyMusic();

    /// Heard after each change of the chosen music.
    void SetOnChangeMusicSuccess(Action<> callback) { m_OnChangeSuccess = std::move(callback); }
    void PreParePlayMusic(std::int32_t musicPolicyId, int itemIndex);
    void SetSnapIndex(int offset);

    std::int32_t CurPolicyMusicId() const { return m_CurPolicyMusicId; }
    bool IsPlaying() const { return m_IsPlaying; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void Update(float deltaTime) override;
    void OnDestroyed() override;

private:
    Ref<QELLoopListViewItem> OnGetItemByIndex(QELLoopListView& list, int index);
    void OnSnapItemFinished(QELLoopListView& list, QELLoopListViewItem& item);
    void InitPlayMusic();
    void StartPlayMusic();
    void StopPlayMusic();
    void RefreshTitle();
    void SetRod(float degrees);
    /// Turns the tone arm by `degrees` from where it stands, then calls `then`.
    void TurnRod(float degrees, void (UIPolicyMusic::*then)());
    void SetSoundEffect(bool on);

    std::vector<std::int32_t> m_MusicPolicyIds;
    std::int32_t m_CurPolicyMusicId = 0;
    int m_CurMusicIndex = 0;
    bool m_IsPlaying = false;
    bool m_IsFinishSnapPlayMusic = false;
    Action<> m_OnChangeSuccess;
};

} // namespace Q7::ScriptGame

#pragma once

#include "game/Fwd.h"
#include "ui/view/UILoopListItemContainer.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>

namespace Q7::ScriptGame {

struct PolicyMusicItemWidget : UILoopListItemWidget
{
    PolicyMusicItemWidget() : UILoopListItemWidget("CityPolicy/Prefab/PolicyMusicItem") {}

    UIBind<Node> GoPlayingPlate{this, "PlayingPlate"};
    UIBind<Node> GoPlate{this, "Plate"};
    UIBind<Node> GoPlayState{this, "PlayState"};
    UIBind<Node> GoLock{this, "Lock"};
    UIBind<QELText> Name{this, "Name"};
    UIClick OnBtnClick{this, "Btn"};
};

/// One record of the record player: its track, whether it is locked, and whether it plays. Main thread only.
class PolicyMusicItem final : public UILoopListItemContainerOf<PolicyMusicItemWidget>
{
public:
    /// `onPlayMusic` hears the music decree and the item's index in the list.
    void SetMusicInfo(std::int32_t musicPolicyId, Action<std::int32_t, int> onPlayMusic);
    void SetMusicIsPlaying(bool playing);

    std::int32_t MusicPolicyId() const { return m_MusicPolicyId; }
    /// The track of a music decree, and whether its conditions hold.
    static bool IsUnlocked(std::int32_t musicPolicyId);

    void OnLoad(const Ref<QELLoopListView>& list, const Ref<QELLoopListViewItem>& item) override;
    void OnShow(const Ref<QELLoopListViewItem>& item) override;
    void OnRecyle(const Ref<QELLoopListViewItem>& item) override;

private:
    void OnClick();

    std::int32_t m_MusicPolicyId = 0;
    Action<std::int32_t, int> m_OnPlayMusic;
    Ref<QELLoopListViewItem> m_ListViewItem;
};

} // namespace Q7::ScriptGame

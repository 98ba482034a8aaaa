#pragma once

#include "engine/animation/ClipPlayer.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <cstdint>

namespace Q7::ScriptGame {

struct UIHudAlertContainerView : UIView
{
    UIHudAlertContainerView() : UIView("HUD/Prefab/Container/UIHudAlertContainer") {}

    UIBind<Node> GoStormReward{this, "StormReward", false};
    UIBind<Node> GoStormNoReward{this, "StormNoReward", false};
    UIBind<Node> AlertStorm{this, "Storm/AlertStorm", false};
    UIBind<QELText> LabStormEvent{this, "Storm/AlertStorm/LabStormEvent"};
    UIBind<QELText> StormEventTime{this, "Storm/AlertStorm/StormEventTime"};
    UIBind<QELText> StormNoRewardTime{this, "StormNoReward/StormNoRewardTime"};
    UIBind<engine::ClipPlayer> StormArrowAnim{this, "Storm/AlertStorm/Arrow"};
    UIBind<Node> AlertProtest{this, "Protest/AlertProtest"};
    UIClick OnStormAlertClick{this, "Storm/AlertStorm"};
    UIClick OnStormRewardClick{this, "StormReward/Alert"};
    UIClick OnStormNoRewardClick{this, "StormNoReward/Icon"};
    UIClick OnProtestAlertClick{this, "Protest/AlertProtest"};
};

/// The HUD's alerts beside the worker panel: the storm (coming, raging, its reward waiting) with its countdown. The
/// workers' protest has no alert of its own yet: it stays hidden. Main thread only.
class UIHudAlertContainer final : public UIContainerOf<UIHudAlertContainerView>
{
public:
    enum class StormAlertType : int32_t
    {
        None = 0,
        NoReward = 1,
        Reward = 2,
        Alert = 3,
    };

    /// A protest asks nothing of the player here.
    static void OnProtestAlertClick() {}
    static StormAlertType GetStormAlertType();

    void RefreshStorm();
    /// Several storm events within 200 ms give one refresh.
    void Update();

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;

private:
    void UpdateStormTime(bool force);
    static void OnStormAlertClick();

    int64_t m_StormLastUpdateTs = 0;
    int64_t m_StormDirtyTime = 0;
};

} // namespace Q7::ScriptGame

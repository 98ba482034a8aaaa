#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/window/UIContainer.h"

#include <cstdint>
#include <vector>

namespace cspb {
class ExplorationTroopInfo;
}

namespace Q7::ScriptGame::Exploration {
struct TEventExplorationTeamStateChange;
}

namespace Q7::ScriptGame {

struct UIExploreTeamContainerView : UIView
{
    UIExploreTeamContainerView() : UIView("HUD/Prefab/Container/ExplorationTeam/UIExploreTeamContainer") {}

    UIBind<Node> GoStateProgress{this, "StateProgress"};
    UIBind<Node> GoFreeStateIcon{this, "FreeStateIcon"};
    UIBind<Node> GoRedDot{this, "RedDot"};
    UIBind<QELImage> ProgressStateIcon{this, "StateProgress/ProgressStateIcon"};
    UIBind<QELImage> ZADImageState{this, "StateProgress/ZADImageState"};
    UIBind<QELImage> ZADImageStateIcon{this, "ZADImageStateIcon"};
    UIClick OnTeamIconBgClick{this, "TeamIconBg"};
};

/// One boat team's icon in the city's HUD: idle, not ready, short of workers, sick, at sea with a looping ring, or
/// holding a discovery. A tap sails out to the sea with that team chosen. Main thread only.
class UIExploreTeamContainer final : public UIContainerOf<UIExploreTeamContainerView>
{
public:
    static constexpr int32_t m_TeamGoto = 1511000403;
    static constexpr int32_t m_TeamHangUp = 1511000404;
    static constexpr int32_t m_TeamReturn = 1511000405;
    static constexpr int32_t m_TeamFreeNoReady = 1511000406;
    static constexpr int32_t m_TeamStoring = 1511000407;
    static constexpr int32_t m_TeamWorkerSick = 1511000408;
    static constexpr int32_t m_TeamWorkerLack = 1511000409;

    void SetTeamInfo(const cspb::ExplorationTroopInfo& info);
    void SetState(int32_t displayKey);
    void SetTeamFreeState();
    void SetProgressState(int32_t stateDisplayKey, int64_t startTime, int64_t endTime);
    void SetTeamRedDot();
    void Progress(float deltaTime);

    int TeamIndex() const { return m_TeamIndex; }
    float MaxTime() const { return m_MaxTime; }
    float CurTime() const { return m_CurTime; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void OnTeamClick();
    void Present(bool progress, bool idle, bool redDot, bool state);

    int m_TeamIndex = 0;
    float m_MaxTime = 0;
    float m_CurTime = 0;
};

struct UIHudExplorationContainerView : UIView
{
    UIHudExplorationContainerView() : UIView("HUD/Prefab/Container/UIHudExplorationContainer") {}
};

/// The city HUD's row of boat teams, one icon per team in the order of their indexes. Main thread only.
class UIHudExplorationContainer final : public UIContainerOf<UIHudExplorationContainerView>
{
public:
    void RefreshTeam();
    const std::vector<Ptr<UIExploreTeamContainer>>& Teams() const { return m_TeamContainers; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void CreateExplorationTeam(int needCreateCount);
    void OnExplorationTeamStateChange(const Exploration::TEventExplorationTeamStateChange& event);
    void OnExplorationUnlockTeam() { RefreshTeam(); }

    Ref<Node> m_ParentTans;
    std::vector<Ptr<UIExploreTeamContainer>> m_TeamContainers;
};

} // namespace Q7::ScriptGame

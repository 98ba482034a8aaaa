#pragma once

#include "game/Fwd.h"
#include "game/exploration/ExplorationMgr.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {
class UILocatorComponent;
class UIHudStormComingContainer;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::Exploration {

struct UIExplorationHudView : UIView
{
    UIExplorationHudView() : UIView("Exploration/Prefab/UIExplorationHud") {}

    UIBind<QELText> RefreshTime{this, "windowRoot/Body/RefreshTime"};
    UIClick OnReturnBtnClick{this, "windowRoot/Body/ReturnBtn"};
};

/// The screen over the exploration sea: the way back to the city, the time to the next refresh of the loop points, an
/// edge arrow towards the city, the list of teams, the chapter's quests and the backpack pop-up. Main thread only.
class UIExplorationHud final : public UIWndOf<UIExplorationHudView>
{
public:
    static constexpr const char* CityObjectName = "Mesh_hotairballoon (1)";
    static constexpr int kCityCursorId = 1;

    UIExplorationHud();

    void ShowTeamPackage(std::vector<PackageItemInfo> items, const Ref<RectTransform>& teamTran);
    /// Whole seconds to the next refresh hour; -1 without hours.
    static int64_t GetNextRefreshTime();
    void ShowStormComing(int stormCfgId);
    void HideStormComing();

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnHidden() override;
    void OnDestroyed() override;
    void Update(float deltaTime) override;

private:
    void FindAllocator();
    void ShowTickTime(float deltaTime);
    void OnBtnBackClick();

    float m_nextRefreshTime = 0;
    Ref<UILocatorComponent> m_CityLocator;
    Ptr<UIHudStormComingContainer> m_StormComing;
};

} // namespace Q7::ScriptGame::Exploration

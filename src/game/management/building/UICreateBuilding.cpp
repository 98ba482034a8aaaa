/*
 * Builds the menu of buildings that can be placed. Loading sorts the ids by whether they can be
 * built now, makes a panel for each under the tab of its kind, then sets up the tabs and their red
 * points. m_curSwitchBtn records the open tab: it decides which list and scroll area a focus
 * request uses and which red point is cleared at the end. A refresh redraws the panels that exist,
 * so which buildings are listed, and in what order, is settled at load.
 */
#include "game/management/building/UICreateBuilding.h"

#include "config/tables/buildings.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/redpoint/RedPointNode.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "game/management/BuildingUtils.h"
#include "game/management/building/UICreateBuildingContainer.h"
#include "ui/UIHelper.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

using Panels = std::vector<Ptr<UICreateBuildingContainer>>;

// Turns the three-way comparer into the less-than test the sort needs. The sort is stable, so ids
// that compare equal keep their order from the build list.
void SortByShopOrder(std::vector<std::int32_t>& ids)
{
    std::ranges::stable_sort(
        ids, [](std::int32_t a, std::int32_t b) { return BuildingUtils::BuildingOrderComparer(a, b) < 0; });
}

// Each panel is told to destroy itself before its pointer is dropped. The list ends up empty, so a
// second call does nothing.
void DestroyAll(Panels& panels)
{
    for (const Ptr<UICreateBuildingContainer>& panel : panels) {
        panel->Destroy();
    }
    panels.clear();
}

} // namespace

UICreateBuilding::UICreateBuilding()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UICreateBuilding::OnLoad()
{
    // The layout button has nothing to do yet.
    V->OnBtnModifyClick = {this, [] {}};
    V->OnCloseClick = {this, &UICreateBuilding::OnCloseClickSelf};
    CreateItems();
    SetUpTabs();
}

void UICreateBuilding::CreateItems()
{
    std::vector<std::int32_t> open;
    std::vector<std::int32_t> locked;
    std::vector<std::int32_t> full;
    for (const std::int32_t id : BuildingUtils::GetBuildingBuildList()) {
        // Each id lands in at most one group. Whatever isn't locked, full or an unaffordable wheel
        // counts as open, so other buildings the player can't pay for are still listed among the
        // open ones.
        const BuildResult result = BuildingUtils::CanBuild(id);
        if (result == BuildResult::ConditionNotMet) {
            locked.push_back(id);
        } else if (result == BuildResult::MaxCount) {
            full.push_back(id);
        } else if (result == BuildResult::NotEnoughRss && id == XCfg::BuildingIDType::PaddleWheel) {
            // An unaffordable wheel is left out until the menu is loaded again.
        } else {
            open.push_back(id);
        }
    }
    SortByShopOrder(open);
    SortByShopOrder(locked);
    SortByShopOrder(full);
    // The groups are sorted separately and then joined, so shop order never lifts a locked
    // building above an open one. Open 3, 1 with locked 2 and full 4 gives 3, 1, 2, 4.
    std::vector<std::int32_t> ordered = open;
    ordered.insert(ordered.end(), locked.begin(), locked.end());
    ordered.insert(ordered.end(), full.begin(), full.end());

    for (const std::int32_t id : ordered) {
        Ref<Node> parent;
        Ref<ScrollRectFilter> filter;
        Panels* list = nullptr;
        // The first kind that matches decides the tab, and an id of none of the three kinds gets
        // no panel. The joined order carries over into each tab.
        if (BuildingUtils::IsEconomyBuilding(id)) {
            parent = V->EconomyNode;
            filter = V->EconomyScrollRectFilter;
            list = &m_EconomyBuildings;
        } else if (BuildingUtils::IsMilitaryBuilding(id)) {
            parent = V->MilitaryNode;
            filter = V->MilitaryScrollRectFilter;
            list = &m_MilitaryBuildings;
        } else if (BuildingUtils::IsDecorationBuilding(id)) {
            parent = V->DecorationNode;
            filter = V->DecorationScrollRectFilter;
            list = &m_DecorationBuildings;
        } else {
            continue;
        }
        const Ptr<UICreateBuildingContainer> panel = New<UICreateBuildingContainer>(parent, id);
        panel->Init();
        panel->SetScrollRectFilter(filter);
        list->push_back(panel);
    }
}

void UICreateBuilding::SetUpTabs()
{
    m_EconomicsRedPoint = V->EconomicsRedPoint;
    m_MilitaryRedPoint = V->MilitaryRedPoint;
    m_DecorationRedPoint = V->DecorationRedPoint;
    m_EconomicsRedPoint->SetRedPointPath(std::string(RedPointNodeNameDef::CreateBuindingTag_Economics),
                                         RedPointType::NUMBER);
    m_MilitaryRedPoint->SetRedPointPath(std::string(RedPointNodeNameDef::CreateBuindingTag_Military),
                                        RedPointType::NUMBER);
    m_DecorationRedPoint->SetRedPointPath(std::string(RedPointNodeNameDef::CreateBuindingTag_Decoration),
                                          RedPointType::NUMBER);

    for (const Ref<QELSwitchButton>& button :
         {Ref<QELSwitchButton>(V->EconomySwitchButton), Ref<QELSwitchButton>(V->MilitarySwitchButton),
          Ref<QELSwitchButton>(V->DecorationSwitchButton)}) {
        // The button is captured by copy, as the loop's list is gone by the time the handler runs.
        // The copy tells OnSwitchChanged which tab changed.
        button->OnValueChanged.Add(this,
                                   [this, button](bool /*previous*/, bool isOn) { OnSwitchChanged(button, isOn); });
    }
    // The group may not know its members before they are first enabled, so each is set by itself.
    for (const Ref<QELSwitchButton>& button :
         {Ref<QELSwitchButton>(V->EconomySwitchButton), Ref<QELSwitchButton>(V->MilitarySwitchButton),
          Ref<QELSwitchButton>(V->DecorationSwitchButton)}) {
        // True for the economy button only, so the menu starts with that tab on and the other two
        // off.
        button->SetWithoutGroup(button == Ref<QELSwitchButton>(V->EconomySwitchButton), true);
    }
    // Set directly, so the open tab is known whether or not the call above raised the change
    // handler.
    m_curSwitchBtn = V->EconomySwitchButton;
    // The economy tab is already open, so its red point is hidden from the start.
    m_EconomicsRedPoint->SetRedPointShow(false);
}

void UICreateBuilding::OnSwitchChanged(const Ref<QELSwitchButton>& button, bool isOn)
{
    // A button going off is ignored; otherwise the tab being left could replace the one just
    // opened.
    if (isOn) {
        m_curSwitchBtn = button;
    }
}

void UICreateBuilding::OnRefresh()
{
    for (Panels* list : {&m_EconomyBuildings, &m_MilitaryBuildings, &m_DecorationBuildings}) {
        for (const Ptr<UICreateBuildingContainer>& panel : *list) {
            // Panels are redrawn in place. A building that becomes full or unlocked keeps its
            // position, because sorting happens only in CreateItems.
            panel->Refresh();
        }
    }
}

// Gives the panels of the open tab, or null when the view or the open tab isn't set, as after
// OnDestroyed.
Panels* UICreateBuilding::CurrentList()
{
    if (!V || !m_curSwitchBtn) {
        return nullptr;
    }
    if (m_curSwitchBtn == Ref<QELSwitchButton>(V->EconomySwitchButton)) {
        return &m_EconomyBuildings;
    }
    if (m_curSwitchBtn == Ref<QELSwitchButton>(V->MilitarySwitchButton)) {
        return &m_MilitaryBuildings;
    }
    if (m_curSwitchBtn == Ref<QELSwitchButton>(V->DecorationSwitchButton)) {
        return &m_DecorationBuildings;
    }
    return nullptr;
}

Ref<ScrollRectFilter> UICreateBuilding::CurrentFilter() const
{
    if (!V || !m_curSwitchBtn) {
        return nullptr;
    }
    if (m_curSwitchBtn == Ref<QELSwitchButton>(V->EconomySwitchButton)) {
        return V->EconomyScrollRectFilter;
    }
    if (m_curSwitchBtn == Ref<QELSwitchButton>(V->MilitarySwitchButton)) {
        return V->MilitaryScrollRectFilter;
    }
    // What is neither economy nor military is taken as decoration; m_curSwitchBtn is only ever set
    // to one of the three tab buttons or null.
    return V->DecorationScrollRectFilter;
}

// Searches the open tab only, so a building listed under another tab gives null, as does a panel
// without a root. The path argument isn't used.
Ref<RectTransform> UICreateBuilding::TryGetFocusListItemById(const std::string& /*listPath*/, int targetCfgId)
{
    Panels* list = CurrentList();
    if (!list) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(*list, [targetCfgId](const Ptr<UICreateBuildingContainer>& panel) {
        return panel->BuildingCfgID() == targetCfgId;
    });
    if (found == list->end() || !(*found)->Root()) {
        return nullptr;
    }
    const Ref<RectTransform> item = (*found)->Root()->GetComponent<RectTransform>();
    // Scrolls the item into view when the tab has a scroll area; the item is returned either way.
    if (const Ref<ScrollRectFilter> filter = CurrentFilter(); filter && filter->m_kScrollRect) {
        UIHelper::ScrollRectFocusItem(filter->m_kScrollRect, item);
    }
    return item;
}

void UICreateBuilding::OnDestroyed()
{
    // Clears the red point of the tab that is open when the menu goes, with economy as the
    // default. It needs m_curSwitchBtn, so it has to run before the resets below.
    if (V && m_curSwitchBtn) {
        std::string_view tab = RedPointNodeNameDef::CreateBuindingTag_Economics;
        if (m_curSwitchBtn == Ref<QELSwitchButton>(V->DecorationSwitchButton)) {
            tab = RedPointNodeNameDef::CreateBuindingTag_Decoration;
        } else if (m_curSwitchBtn == Ref<QELSwitchButton>(V->MilitarySwitchButton)) {
            tab = RedPointNodeNameDef::CreateBuindingTag_Military;
        }
        RedPointMgr::I().ClearNode(std::string(tab));
    }
    DestroyAll(m_EconomyBuildings);
    DestroyAll(m_MilitaryBuildings);
    DestroyAll(m_DecorationBuildings);
    m_EconomicsRedPoint = nullptr;
    m_MilitaryRedPoint = nullptr;
    m_DecorationRedPoint = nullptr;
    m_curSwitchBtn = nullptr;
    if (V) {
        // Drops the handlers bound in OnLoad; the close handler refers to this window, which is
        // going away.
        V->OnBtnModifyClick = {};
        V->OnCloseClick = {};
    }
}

} // namespace Q7::ScriptGame

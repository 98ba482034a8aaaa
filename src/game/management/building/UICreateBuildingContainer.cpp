/*
 * Builds and drives one panel of the build menu. Init loads the view under the given parent and
 * fills in the texts, the icon, the prices and the number of this building that may be built;
 * Refresh then sets the switch and the count from the current city state. A tap asks
 * BuildingUtils::CanBuild again before it starts placement. When the view fails to load, V stays
 * null, and the methods that touch the widgets return early or skip that part, so the menu goes on
 * without this panel.
 */
#include "game/management/building/UICreateBuildingContainer.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "core/time/DurationFormat.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/hud/HudMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/kit/redpoint/RedPointNode.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "game/management/BuildingUtils.h"
#include "game/management/CityQuery.h"
#include "game/management/building/UICreateBuilding.h"
#include "ui/UIHelper.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <exception>

namespace Q7::ScriptGame {

UICreateBuildingContainer::UICreateBuildingContainer(Ref<Node> parent, std::int32_t buildingCfgId)
    : m_Parent(std::move(parent)), m_BuildingCfgID(buildingCfgId)
{}

// The order matters: SetBuildingInfo writes into the widgets that LoadView binds and returns at
// once when there are none.
void UICreateBuildingContainer::Init()
{
    LoadView();
    SetBuildingInfo();
}

// A second call does nothing once a view is attached. The new view stays local until
// OnContainerLoaded takes it over, so an exception while it is created or loaded leaves the
// container without a view instead of with a half-built one.
void UICreateBuildingContainer::LoadView()
{
    if (V) {
        return;
    }
    Ptr<UIView> view;
    try {
        view = CreateView();
        view->Load();
    } catch (const std::exception&) {
        D::Error("Create UICreateBuildingContainerView failed");
        return;
    }
    Node& root = *view->Root;
    root.SetParent(m_Parent, false);
    root.SetLocalPosition(Vector3::Zero);
    root.SetLocalScale(Vector3::One);
    if (RectTransform* rect = RectTransform::Of(root)) {
        rect->SetAnchoredPosition(Vector2::Zero);
    }
    OnContainerLoaded(view);
    m_RedPointUnit = V->GoRedPoint;
    V->OnBuildingContainerClick = {this, &UICreateBuildingContainer::OnClick};
    // This node is only the template for the price entries. It stays hidden, and SetBuildingInfo
    // clones it once for each cost.
    V->GoCostAsset->SetActive(false);
}

// Needs the loaded root, so call it after Init; without a root it does nothing, and the filter is
// not remembered for later.
void UICreateBuildingContainer::SetScrollRectFilter(const Ref<ScrollRectFilter>& filter)
{
    const Ref<Node> root = Root();
    if (!root) {
        return;
    }
    for (const Ref<EventTriggerListener>& listener : root->GetComponentsInChildren<EventTriggerListener>(true)) {
        listener->SRFilter = filter;
    }
}

// Each missing config row ends the method at that point, so what was written before it stays on
// the panel. A building without a level 1 row, for example, still gets its name and red point, but
// no icon, build time or prices.
void UICreateBuildingContainer::SetBuildingInfo()
{
    if (!V) {
        return;
    }
    const Ptr<XCfg::Building> building = BuildingUtils::GetBuildingCfg(m_BuildingCfgID);
    if (!building) {
        D::Error("building config not find, buildingId: {0}", m_BuildingCfgID);
        return;
    }
    // The red point path is the tab's name, a slash and the building id, so building 1001 ends in
    // "/1001". A shop label without a tab name leaves the unit without a path.
    if (const std::string_view tab = RedPointNodeNameDef::CreateBuindingTagOf(building->BuildShopLabel);
        !tab.empty() && m_RedPointUnit) {
        m_RedPointUnit->SetRedPointPath(Format("{0}/{1}", std::string(tab), m_BuildingCfgID), RedPointType::RED);
    }
    V->BuildingName->SetText(I18nUtils::ToLocalization(building->Name, building));

    const Ptr<XCfg::BuildingLevel> first = ConfigUtil::GetBuildingLevelRow(m_BuildingCfgID, 1);
    if (!first) {
        D::Error("building level config not find, buildingId: {0}", m_BuildingCfgID);
        return;
    }
    UIHelper::SetImage(V->BuildingIcon, ToDisplayKeyAssetPath(first->DisplayKey, DisplayKeyType::Icon));

    // Counts how many of this building the player may own: each build row of the building whose
    // condition passes adds one. With three rows of which two pass, the result is 2, and Refresh
    // shows "1/2" once one stands.
    int passing = 0;
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::BuildingBuild>(), [&](const Ptr<XCfg::BuildingBuild>& row) {
        const Cfg::Condition* failed = nullptr;
        if (row->BuildingID == m_BuildingCfgID && ConditionChecker::Check(&row->Condition, failed)) {
            ++passing;
        }
    });
    m_CanbuildNum = static_cast<std::uint8_t>(passing);

    const Ptr<XCfg::BuildingBuild> build = BuildingUtils::GetBuildingBuildCfg(m_BuildingCfgID);
    if (!build) {
        D::Error("building build config not find, buildingId: {0}", m_BuildingCfgID);
        return;
    }
    V->BuildTime->SetText(SCommon::Seconds2HMS(build->BuildTime / 1000));
    const BuildResult result = BuildingUtils::CanBuild(m_BuildingCfgID);
    if (result == BuildResult::ConditionNotMet) {
        V->UnlockDesc->SetText(I18nUtils::ToLocalization(build->UnlockTxt, build));
    } else if (result == BuildResult::MaxCount) {
        V->UnlockDesc->SetText(LocalizationMgr::Get("LC_TIP_building_build_max"));
    }

    // Clears the price entries of an earlier run first; otherwise a second run would append the
    // same prices again.
    for (const Ref<Node>& copy : m_CostCopies) {
        if (copy) {
            engine::Destroy(copy);
        }
    }
    m_CostCopies.clear();
    for (const XCfg::AssetCost& cost : build->Cost) {
        const Ref<Node> copy = UIHelper::CloneAndSetParent(V->GoCostAsset, V->GoCostAsset->Parent());
        // The template is hidden, so each clone has to be switched on.
        copy->SetActive(true);
        m_CostCopies.push_back(copy);
        // A cost whose asset has no config row is logged and gets no icon, but its amount is still
        // written below.
        if (const Ptr<XCfg::Asset> asset = ConfigUtil::GetAssetConfig(cost.Id).first) {
            UIHelper::SetImage(copy->GetComponent<QELImage>(),
                               ToDisplayKeyAssetPath(asset->Displaykey, DisplayKeyType::Icon));
        } else {
            D::Error("Find rss config failed! rss id = {0}", cost.Id);
        }
        UIHelper::SetText(copy, "num", Common::FormatNumberThousands(cost.Val));
    }
}

void UICreateBuildingContainer::Refresh()
{
    if (!V) {
        return;
    }
    const BuildResult result = BuildingUtils::CanBuild(m_BuildingCfgID);
    // Only these two results switch the panel off. Any other refusal leaves it on, and the player
    // learns the reason from the tip in OnClick.
    if (result == BuildResult::ConditionNotMet || result == BuildResult::MaxCount) {
        V->SwitchButton->SetWithoutGroup(false, false);
        return;
    }
    V->SwitchButton->SetWithoutGroup(true, false);
    // Only the owned number is fetched here; the limit is the one that SetBuildingInfo counted.
    const std::size_t owned = CityQuery::Get().BuildingsOfType(m_BuildingCfgID).size();
    V->BuildCount->SetText(Format("{0}/{1}", owned, static_cast<int>(m_CanbuildNum)));
}

void UICreateBuildingContainer::OnClick()
{
    // Asked afresh, since the city may have changed since the last Refresh. Any result but
    // CanBuild shows its tip and leaves the menu open and the red point as it was.
    const BuildResult result = BuildingUtils::CanBuild(m_BuildingCfgID);
    if (result != BuildResult::CanBuild) {
        BuildingUtils::ToBuildTips(result);
        return;
    }
    if (m_RedPointUnit) {
        m_RedPointUnit->SetRedPointValue(0);
    }
    City::CityEntityMgr::I().CreateBuilding(m_BuildingCfgID);
    WndMgr::Hide<UICreateBuilding>();
    HudMgr::I().SetHudState(UI::ScreenArea::Middle | UI::ScreenArea::Bottom);
}

void UICreateBuildingContainer::Destroy()
{
    // Fetched before OnContainerDestroy, so that the node can still be destroyed at the end
    // whatever that call does to the view.
    const Ref<Node> root = Root();
    if (V) {
        // The handler holds a pointer to this container, so it is unhooked before the nodes go.
        V->OnBuildingContainerClick = {};
    }
    for (const Ref<Node>& copy : m_CostCopies) {
        if (copy) {
            engine::Destroy(copy);
        }
    }
    m_CostCopies.clear();
    m_RedPointUnit = nullptr;
    OnContainerDestroy();
    if (root) {
        engine::Destroy(root);
    }
}

} // namespace Q7::ScriptGame

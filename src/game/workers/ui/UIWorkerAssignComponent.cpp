/*
 * Shows one building's worker slots and buffs and opens the worker selection when clicked. SetData
 * looks the building up and Refresh draws it; after that, an allotment event naming this building
 * triggers a redraw while the component is enabled. Refresh works out the slot counts first, then
 * draws the number and the slot list, and ends with RefreshBuffs, which relies on the building and
 * config id Refresh has settled. Clicks go through OpenSelect, which hands over the building's id
 * only.
 */
#include "game/workers/ui/UIWorkerAssignComponent.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buffs.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/management/BuffMgr.h"
#include "game/management/BuildingUtils.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

void UIWorkerAssignComponent::RegisterType()
{
    // The strings are the names the fields are registered under, so renaming one here also changes
    // how it is looked up. The m_ members stay unregistered because they are runtime state.
    Reflect<UIWorkerAssignComponent, Component>("UIWorkerAssignComponent")
        .Field("LabWorkerNum", &UIWorkerAssignComponent::LabWorkerNum)
        .Field("BuffRoot", &UIWorkerAssignComponent::BuffRoot)
        .Field("GoWorkerItem", &UIWorkerAssignComponent::GoWorkerItem)
        .Field("GoBtnAssign", &UIWorkerAssignComponent::GoBtnAssign)
        .Field("Bg", &UIWorkerAssignComponent::Bg)
        .Field("MaxShowBuffCount", &UIWorkerAssignComponent::MaxShowBuffCount);
}

void UIWorkerAssignComponent::OnEnable()
{
    // Enabling can happen many times, but the click listeners are added only once; without the
    // flag, each enable would add another handler and one click would open the selection
    // repeatedly. The event subscription below is the opposite: it is taken on every enable,
    // because OnDisable drops it.
    if (!m_ClickReady) {
        m_ClickReady = true;
        for (const Ref<Node>& target : {GoBtnAssign, Bg}) {
            if (const Ref<EventTriggerListener> listener =
                    target ? target->GetComponent<EventTriggerListener>() : Ref<EventTriggerListener>()) {
                listener->AddListener(EventTriggerType::Click, PointerHandler(this, [this] { OpenSelect(); }));
            }
        }
    }
    EventMgr::I().RegisterEvent(this, &UIWorkerAssignComponent::OnAllotDataChange);
}

void UIWorkerAssignComponent::OnDisable()
{
    EventMgr::I().UnregisterEvent(this);
}

void UIWorkerAssignComponent::OnAllotDataChange(const TEventOnAllotDataChange& event)
{
    // Events that arrive before SetData, or that concern other buildings, cause no redraw.
    if (m_Building && event.UnitIds.contains(m_Building->ID())) {
        Refresh();
    }
}

void UIWorkerAssignComponent::OpenSelect() const
{
    // The click handlers are in place from the first enable, which may come before any building is
    // set.
    if (!m_Building) {
        return;
    }
    const Ptr<UIPopWorkerSelectPara> para = New<UIPopWorkerSelectPara>();
    para->UnitId = m_Building->ID();
    UI::WndMgr::Show<UIPopWorkerSelect>(para);
}

void UIWorkerAssignComponent::SetData(std::int64_t buildingId)
{
    // If the lookup yields no building, Refresh returns at once and OpenSelect does nothing.
    m_Building = City::CityEntityMgr::I().OneLCityEntity<City::LBuilding>(buildingId);
    Refresh();
}

void UIWorkerAssignComponent::Refresh()
{
    if (!m_Building) {
        return;
    }
    const Ptr<XCfg::BuildingLevel> level = m_Building->BuildingLvlCfg();
    m_CurrentMaxWorkerNum = level ? level->WorkerNum : 0;
    const std::int32_t cfgId = m_Building->CfgID();
    // The slot count at the top level depends on the config id alone, so it is looked up again
    // only when that id changes. The current level's count is read on each refresh, since a level
    // can change under the same id.
    if (cfgId != m_BuildingCfgId) {
        m_BuildingCfgId = cfgId;
        const Ptr<XCfg::BuildingLevel> top = BuildingUtils::GetMaxLevelBuildingLevelCfg(cfgId);
        m_MaxWorkerNum = top ? top->WorkerNum : m_CurrentMaxWorkerNum;
    }

    const std::int64_t id = m_Building->ID();
    const auto count = static_cast<std::int64_t>(LUnitAllotMgr::I().GetAllotNum(id));
    // A count equal to the current limit is plain; any other count is coloured. With 2 workers of
    // 3 usable slots, only the 2 is coloured and the label reads 2/3.
    const std::string number =
        count == m_CurrentMaxWorkerNum ? Format("{0}", count) : Format("<color=#8de92a>{0}</color>", count);
    if (LabWorkerNum) {
        LabWorkerNum->SetText(Format("{0}/{1}", number, m_CurrentMaxWorkerNum));
    }

    std::vector<std::int64_t> occupants;
    LUnitAllotMgr::I().GetAllotListByUnitId(id, occupants);
    // Two lists are kept on purpose: m_Workers is padded with 0 for free slots, while occupants
    // stays unpadded for the buff calculation. The list only ever grows here, so occupants beyond
    // the maximum are still shown.
    m_Workers = occupants;
    if (static_cast<std::int32_t>(m_Workers.size()) < m_MaxWorkerNum) {
        m_Workers.resize(static_cast<std::size_t>(m_MaxWorkerNum), 0);
    }
    if (GoWorkerItem) {
        UIHelper::SetItemList(
            m_Workers, GoWorkerItem, m_WorkerItems,
            [this](const Ref<Node>& face, int index, std::int64_t worker) {
                const Ref<Node> item = face->Find("Item");
                const Ref<Node> empty = face->Find("Empty");
                if (item) {
                    item->SetActive(worker > 0);
                    if (const Ref<UIItemComponent> cell = item->GetComponent<UIItemComponent>(); cell && worker > 0) {
                        cell->SetWorker(worker, -1);
                    }
                }
                if (empty) {
                    empty->SetActive(worker <= 0);
                    if (const Ref<Node> add = empty->Find("Add")) {
                        add->SetActive(index < m_CurrentMaxWorkerNum);
                    }
                    if (const Ref<Node> lock = empty->Find("Lock")) {
                        lock->SetActive(index >= m_CurrentMaxWorkerNum);
                    }
                }
            },
            true);
    }
    RefreshBuffs(occupants);
}

void UIWorkerAssignComponent::RefreshBuffs(const std::vector<std::int64_t>& occupants)
{
    if (!BuffRoot) {
        return;
    }
    // Call this only from a Refresh that has passed its building check: m_BuildingCfgId must be
    // current and m_Building is used below without another test.
    const Ptr<XCfg::BuildingWorkerDistribution> row = Cfg::RowOrNone<XCfg::BuildingWorkerDistribution>(m_BuildingCfgId);
    if (!row || row->BuffList.empty()) {
        BuffRoot->SetActive(false);
        return;
    }
    bool any = false;
    for (std::int32_t i = 0; i < MaxShowBuffCount; ++i) {
        const Ref<Node> line = BuffRoot->Find(Format("Buff{0}", i));
        if (!line) {
            // Lines are expected as Buff0, Buff1 and so on without gaps; the first missing one
            // ends the search.
            break;
        }
        bool shown = false;
        if (static_cast<std::size_t>(i) < row->BuffList.size()) {
            const std::int32_t buffId = row->BuffList[static_cast<std::size_t>(i)];
            const std::int64_t value = BuffMgr::I().GetBuildingBuffValueById(buffId, occupants, m_Building->ID());
            // A buff worth 0 with these occupants is hidden, as is a line with no buff behind it.
            // The root stays visible only if at least one line is shown.
            if (value != 0) {
                shown = true;
                if (const Ref<QELText> text = line->GetComponent<QELText>()) {
                    text->SetText(BuffMgr::I().GetBuffName(buffId));
                }
                if (const Ref<Node> valueNode = line->Find("Value")) {
                    if (const Ref<QELText> text = valueNode->GetComponent<QELText>()) {
                        text->SetText(BuffMgr::I().FormatBuffValue(buffId, static_cast<float>(value)));
                    }
                }
            }
        }
        line->SetActive(shown);
        any = any || shown;
    }
    BuffRoot->SetActive(any);
}

} // namespace Q7::ScriptGame

/*
 * Shows the hut window: its title, its workers and one line per configured build queue. The window
 * takes the building when it opens and hands its id to the worker component and to each line. A
 * line asks PlayerQueueMgr for its state and live queue, and that state picks the panel to show. A
 * build queue event redraws the lines, and an event of this building redraws the whole window.
 * Between events, Update moves only the bars and times of busy queues.
 */
#include "game/management/building/UIBuildingHut.h"

#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/DurationFormat.h"
#include "engine/scene/Node.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/BuildingUtils.h"
#include "game/management/building/BuildingFocusAudio.h"
#include "game/management/ration/UIPopRationAllot.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/PlayerQueueUtil.h"
#include "game/workers/ui/UIWorkerAssignComponent.h"
#include "net/time/GameTime.h"
#include "protocol/messages/queue.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

#include <cmath>

namespace Q7::ScriptGame {
namespace {

using City::CityEntityState;
using Queue::PlayerQueueMgr;
using Queue::QueueState;

constexpr float kProgressStep = 0.005f;
constexpr std::int64_t kTimeTextPeriodMs = 1000;

} // namespace

// ---- One queue

BuildQueueItem::BuildQueueItem(Ptr<BuildQueueItemView> view, Action<> onClose) : m_View(std::move(view))
{
    m_View->OnBtnGoClick = onClose;
    m_View->OnBtnBuildClick = onClose;
    m_View->OnBtnSpeedupClick = {this, [] {}};
}

void BuildQueueItem::SetActive(const Ref<Node>& node, bool active)
{
    // Skips a null node and one that is already in the wanted state, so repeated refreshes don't
    // switch nodes needlessly.
    if (node && node->ActiveSelf() != active) {
        node->SetActive(active);
    }
}

// With refresh false only the ids and the config row change; state and live queue stay those of
// the last Refresh.
void BuildQueueItem::SetData(std::int32_t queueCfgId, std::int64_t buildingId, bool refresh)
{
    m_QueueCfgId = queueCfgId;
    m_QueueCfg = Cfg::RowOrNone<XCfg::Queue>(queueCfgId);
    m_BuildingId = buildingId;
    if (refresh) {
        Refresh();
    }
}

void BuildQueueItem::Refresh()
{
    // The call also hands back the live queue in m_Queue. ShowBuilding and UpdateBuildingProgress
    // read both, so this has to come first.
    m_State = PlayerQueueMgr::I().GetQueueStateByCfgId(m_QueueCfgId, m_Queue);
    const bool working = m_State == QueueState::Busy || m_State == QueueState::Preparing;
    SetActive(m_View->GoLock, m_State == QueueState::Lock);
    SetActive(m_View->GoIdle, m_State == QueueState::Idle);
    SetActive(m_View->GoBuilding, working);
    SetActive(m_View->QueueIcon, !working);
    if (working) {
        ShowBuilding();
    } else if (m_State == QueueState::Lock && m_QueueCfg) {
        m_View->LabLock->SetText(I18nUtils::ToLocalization(m_QueueCfg->UnlockText, m_QueueCfg));
    }
}

void BuildQueueItem::ShowBuilding()
{
    // The queue's userID is the entity id of the building it works on, not that of the hut; 0 is
    // looked up when there is no queue.
    const std::int64_t target = m_Queue ? m_Queue->userID : 0;
    const Ptr<City::LBuilding> building = City::CityEntityMgr::I().OneLCityEntity<City::LBuilding>(target);
    if (building) {
        if (const Ptr<XCfg::BuildingLevel> level = building->BuildingLvlCfg()) {
            UIHelper::SetImage(m_View->BuildingIcon, ToDisplayKeyAssetPath(level->DisplayKey, DisplayKeyType::Icon));
        }
        m_View->LabBuilding->SetText(BuildingUtils::LevelName(building->CfgID(), building->Level()));
        // Only an upgrade gets the level mark, which names the level being built: a building at
        // level 3 shows 4.
        const bool upgrade =
            building->State == CityEntityState::Upgrading || building->State == CityEntityState::UpgradePreparing;
        SetActive(m_View->GoUpgrade, upgrade);
        if (upgrade) {
            m_View->LabUpgrade->SetText(LocalizationMgr::Format("LC_MENU_building_lv", building->Level() + 1));
        }
    }
    // A queue still waiting for workers has no progress yet. UpdateBuildingProgress returns at
    // once in this state, so the waiting text isn't overwritten by a time.
    if (m_State == QueueState::Preparing) {
        m_View->BuildProgress->SetValue(0);
        m_View->LabTime->SetText(LocalizationMgr::Get("LC_MENU_worker_waiting"));
    }
    UpdateBuildingProgress();
}

void BuildQueueItem::UpdateBuildingProgress()
{
    if (m_State != QueueState::Busy || !m_Queue) {
        return;
    }
    const float progress = Queue::PlayerQueueUtil::Progress(*m_Queue);
    if (std::abs(progress - m_View->BuildProgress->Value()) > kProgressStep) {
        m_View->BuildProgress->SetValue(progress);
    }
    const std::int64_t now = GameTime::I().Time();
    // 0 means no time was written yet, so the first call writes at once. After a write at 10000, a
    // call at 10999 leaves the text alone and one at 11000 renews it.
    if (m_LastTimeUpdateTime == 0 || now - m_LastTimeUpdateTime >= kTimeTextPeriodMs) {
        m_LastTimeUpdateTime = now;
        m_View->LabTime->SetText(SCommon::Seconds2HMS(Queue::PlayerQueueUtil::RemainTime(*m_Queue) / 1000));
    }
}

void BuildQueueItem::OnBtnAddClick() const
{
    const Ptr<UIPopRationAllotData> data = New<UIPopRationAllotData>();
    // This is the hut's own id from SetData, so the workers are allotted to the hut and not to the
    // building in the queue.
    data->TargetId = m_BuildingId;
    data->WorkType = XCfg::WorkerWorkType::I().Building();
    WndMgr::Show<UIPopRationAllot>(data);
}

// ---- The hut

UIBuildingHut::UIBuildingHut()
{
    m_WndType = WndType::PopUp;
}

void UIBuildingHut::OnSetInitData()
{
    const Ptr<UIBuildingHutData> data = GetData();
    // Without data the building is null, and OnRefresh then draws nothing.
    m_Building = data ? data->Building : nullptr;
    // Switched off again in OnHidden with the same building, so m_Building must be set before this
    // call.
    KeepBuildingFocusAudio(m_Building, true);
}

void UIBuildingHut::OnLoad()
{
    m_WorkerAssign = V->GoAssignComp->GetComponent<UIWorkerAssignComponent>();
    V->OnBtnCloseClick = {this, &UIBuildingHut::OnCloseClickSelf};
    UpdateEnable = true;
}

void UIBuildingHut::OnRefresh()
{
    if (!m_Building) {
        return;
    }
    V->LabTitle->SetText(BuildingUtils::LevelName(m_Building->CfgID(), m_Building->Level()));
    if (m_WorkerAssign) {
        m_WorkerAssign->SetData(m_Building->ID());
    }
    RefreshQueueList();
}

void UIBuildingHut::RefreshQueueList()
{
    // A null result is drawn as an empty list.
    const std::vector<std::int32_t>* ids = PlayerQueueMgr::I().GetQueueCfgIdsByType(XCfg::QueueType::I().Build());
    const std::vector<std::int32_t> none;
    UIHelper::SetItemList(ids ? *ids : none, V->GoBuildQueueItem, m_ItemGos,
                          [this](const Ref<Node>& item, std::int32_t id) { OnRefreshQueueItem(item, id); });
}

void UIBuildingHut::OnRefreshQueueItem(const Ref<Node>& item, std::int32_t queueCfgId)
{
    // A node seen for the first time gets an empty entry, filled just below. Later refreshes reuse
    // it, so the view is bound once per node while the queue it shows may change.
    Ptr<BuildQueueItem>& entry = m_Items[item.Get()];
    if (!entry) {
        entry =
            New<BuildQueueItem>(BindView<BuildQueueItemView>(item), Action<>{this, &UIBuildingHut::OnCloseClickSelf});
    }
    entry->SetData(queueCfgId, m_Building ? m_Building->ID() : 0, true);
}

std::vector<Ptr<BuildQueueItem>> UIBuildingHut::Items() const
{
    std::vector<Ptr<BuildQueueItem>> items;
    for (const Ref<Node>& node : m_ItemGos) {
        // m_Items is ordered by node address, so the walk goes over m_ItemGos to keep the order of
        // the lines. Inactive nodes are left out: they may still have an entry from a longer list.
        const auto found = m_Items.find(node.Get());
        if (node && node->ActiveSelf() && found != m_Items.end()) {
            items.push_back(found->second);
        }
    }
    return items;
}

void UIBuildingHut::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent(this, &UIBuildingHut::OnQueueUpdate);
    EventMgr::I().RegisterEvent(this, &UIBuildingHut::OnLCityBuildingUpdate);
}

void UIBuildingHut::OnShown()
{
    BuildingUtils::CameraFocusOn(m_Building);
}

void UIBuildingHut::OnHidden()
{
    // Undoes the camera focus of OnShown and the audio of OnSetInitData.
    BuildingUtils::CameraRelease();
    KeepBuildingFocusAudio(m_Building, false);
}

void UIBuildingHut::Update(float /*deltaTime*/)
{
    for (const Ptr<BuildQueueItem>& item : Items()) {
        // In the other states nothing moves with time; their lines change only on a refresh.
        if (item->State() == QueueState::Busy) {
            item->UpdateBuildingProgress();
        }
    }
}

void UIBuildingHut::OnQueueUpdate(const Queue::TEventQueueUpdate& event)
{
    // Other queue types don't appear here. The event isn't matched to a line, so all lines are
    // redrawn.
    if (event.Queue && event.Queue->typ == XCfg::QueueType::I().Build()) {
        RefreshQueueList();
    }
}

void UIBuildingHut::OnLCityBuildingUpdate(const City::Event::TEventLCityBuildingUpdate& event)
{
    if (m_Building && event.BuildingID == m_Building->ID()) {
        Refresh();
    }
}

} // namespace Q7::ScriptGame

/*
 * Lets the player fill a boat's crew slot by slot or with one button. A click on a slot opens the
 * list of free workers, and PickWorker changes the draft crew in m_curTeamWorkers and requests it
 * from ExplorationMgr. The slots are not redrawn at that moment: the worker-change event does this
 * through RefreshTeamWorkerPanel, which also replaces the draft with the manager's crew. The
 * one-button path asks the server for a proposal first, and its event closes the window instead.
 */
#include "game/exploration/UIExplorationTeam.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/exploration/ExplorationCrew.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/ExplorationTips.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/ui/UIAllotBorderItemContainer.h"
#include "game/workers/ui/UIPopWorkerSelectContainer.h"
#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "protocol/messages/city.h"
#include "ui/pointer/PointerEvents.h"

#include <algorithm>

namespace Q7::ScriptGame::Exploration {
namespace {

void TipText(const std::string& key)
{
    Tip(QEL::LocalizationMgr::Get(key));
}

} // namespace

UIExplorationTeam::UIExplorationTeam()
{
    m_WndType = WndType::PopUp;
}

bool UIExplorationTeam::IsTodayCanIgnore()
{
    return ExplorationDef::IsTodayNeedHint();
}

void UIExplorationTeam::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIExplorationTeam::OnCloseClickSelf};
    V->OnDistributionBtnClick = {this, &UIExplorationTeam::OnOneBtnDistributeClick};
    m_PopContainer = CreatContainer<UIPopWorkerSelectContainer>("windowRoot/Body/contentBg/PopWorkerSelect");
    m_PopContainer->SetEnable(false);
    // Each handler captures its own copy of i, so it still knows its slot after the loop has
    // ended.
    for (int i = 0; i < kSlots; ++i) {
        m_workerContainer[static_cast<size_t>(i)] =
            CreatContainer<UIAllotBorderItemContainer>("windowRoot/Body/contentBg/workers");
        const Ptr<UIAllotBorderItemContainer>& slot = m_workerContainer[static_cast<size_t>(i)];
        slot->V->OnWorkerBorderClick = {this, [this, i] { OnItemClick(i); }};
        slot->V->Onstate2Click = {this, [this, i] { OnItemClick(i); }};
        slot->V->OnCancelBtnClick = {this, [this, i] { OnItemCancelClick(i); }};
        slot->SetEnable(false);
    }
}

void UIExplorationTeam::OnRefresh()
{
    const Ptr<UIExplorationTeamData> data = GetData();
    // Without data the window falls back to team 0. The index is also the end of the title's key:
    // team 2 reads LC_EXPLORE_exploration_team_name_02.
    m_curTeamIndex = data ? data->TeamIndex : 0;
    V->Title->SetText(QEL::LocalizationMgr::Get(Format("LC_EXPLORE_exploration_team_name_0{0}", m_curTeamIndex)));
    RefreshTeamWorkerPanel();
}

void UIExplorationTeam::OnRegisterEvents()
{
    QEL::EventMgr::I().RegisterEvent(this, &UIExplorationTeam::OnWorkerChange);
    QEL::EventMgr::I().RegisterEvent<TEventExplorationTeamStateChange>(this,
                                                                       &UIExplorationTeam::RefreshTeamWorkerPanel);
    QEL::EventMgr::I().RegisterEvent<QEL::TEventOnUIClick>(this, &UIExplorationTeam::OnAnyClick);
    // A change in free workers touches just the counter, so the slots and the draft crew are left
    // alone.
    QEL::EventMgr::I().RegisterEvent<Worker::TEventWorkerFreeStateChange>(this, &UIExplorationTeam::RefreshIdleText);
}

void UIExplorationTeam::OnHidden()
{
    // The window can be shown again for another team, so the selection, the proposal and the
    // one-button mark must not carry over.
    ClearCurSelect();
    m_optionalWorkers.clear();
    m_isOneKeyDistribute = false;
    for (const Ptr<UIAllotBorderItemContainer>& slot : m_workerContainer) {
        if (slot) {
            slot->SetEnable(false);
        }
    }
    ClosePopContainer();
}

void UIExplorationTeam::OnDestroyed()
{
    m_curChooseIndex = -1;
    m_curTeamIndex = 0;
    m_PopContainer = nullptr;
    m_workerContainer = {};
}

void UIExplorationTeam::RefreshIdleText()
{
    if (V) {
        V->IdleText->SetText(
            Format("{0}/{1}", Worker::WorkerMgr::I().GetFreeWorkerCount(), Worker::WorkerMgr::I().GetAllWorkerNum()));
    }
}

void UIExplorationTeam::RefreshTeamWorkerPanel()
{
    if (!V) {
        return;
    }
    RefreshIdleText();
    // This drops any draft change in favour of the manager's crew.
    m_curTeamWorkers = ExplorationMgr::I().GetAllTeamWorkers(m_curTeamIndex);
    for (int i = 0; i < kSlots; ++i) {
        // Slots beyond the crew get id 0: a crew of 11 and 12 fills slots 0 and 1, and the rest
        // show a plus.
        SetWorker(i, i < static_cast<int>(m_curTeamWorkers.size()) ? m_curTeamWorkers[static_cast<size_t>(i)] : 0);
    }
}

void UIExplorationTeam::SetWorker(int index, int64_t workerId)
{
    // m_workerDic remembers what each slot shows, which PickWorker and OnItemCancelClick need to
    // turn a slot into a worker. An id below 1 is an empty slot.
    m_workerDic[index] = workerId;
    const Ptr<UIAllotBorderItemContainer>& slot = m_workerContainer[static_cast<size_t>(index)];
    slot->SelectBorderSwitch(false);
    if (workerId < 1) {
        slot->SetState(UIAllotBorderItemContainer::State::Plus);
    } else {
        slot->Fresh(workerId);
    }
    slot->SetEnable(true);
}

// One slot is marked at a time, so the former one is unmarked first. The index must lie between 0
// and kSlots - 1, as it is used unchecked.
void UIExplorationTeam::SelectBuildTypeItem(int index)
{
    if (m_curChooseIndex >= 0 && m_curChooseIndex < kSlots) {
        m_workerContainer[static_cast<size_t>(m_curChooseIndex)]->SelectBorderSwitch(false);
    }
    m_workerContainer[static_cast<size_t>(index)]->SelectBorderSwitch(true);
    m_curChooseIndex = index;
}

void UIExplorationTeam::ClearCurSelect()
{
    if (m_curChooseIndex >= 0 && m_curChooseIndex < kSlots &&
        m_workerContainer[static_cast<size_t>(m_curChooseIndex)]) {
        m_workerContainer[static_cast<size_t>(m_curChooseIndex)]->SelectBorderSwitch(false);
    }
    // With -1 no slot is chosen, and PickWorker ignores a pick.
    m_curChooseIndex = -1;
}

void UIExplorationTeam::ClosePopContainer()
{
    if (m_PopContainer) {
        m_PopContainer->SetEnable(false);
    }
}

void UIExplorationTeam::OnItemClick(int index)
{
    m_optionalWorkers.clear();
    m_isOneKeyDistribute = false;
    // The same click also reaches OnAnyClick, which would close the list just opened. The mark
    // prevents that and relies on this handler running first.
    m_isClickMyBtn = true;
    SelectBuildTypeItem(index);
    m_PopContainer->SetData(Worker::WorkerMgr::I().GetAllFreeWorkerId(), {this, &UIExplorationTeam::PickWorker});
    m_PopContainer->SetEnable(true);
}

// The newcomer goes to the end of the crew, not into the old place: with a crew of 11, 12 and 13,
// picking 20 for the slot of 12 gives 11, 13, 20. An empty slot has nothing to replace, so the
// crew grows by one.
void UIExplorationTeam::PickWorker(int64_t workerId)
{
    if (m_curChooseIndex < 0) {
        return;
    }
    const int64_t replaced = m_workerDic[m_curChooseIndex];
    if (const auto old = std::ranges::find(m_curTeamWorkers, replaced); replaced > 0 && old != m_curTeamWorkers.end()) {
        m_curTeamWorkers.erase(old);
    }
    m_curTeamWorkers.push_back(workerId);
    // A worker without a job is requested at once; one who has a job elsewhere needs the player's
    // consent.
    if (!ExplorationCrew::IsEmployed(workerId)) {
        ExplorationMgr::I().RequestAllocateWorker(m_curTeamIndex, m_curTeamWorkers);
        return;
    }
    // The helper receives the team and the full crew, so the callback has just a refusal to undo.
    // The captured ids keep that undo right even if another slot is chosen meanwhile.
    ExplorationCrew::ComfirmHighQualityWorkerIsDisbute(this, m_curTeamIndex, m_curTeamWorkers,
                                                       [this, workerId, replaced](bool yes) {
                                                           if (yes) {
                                                               return;
                                                           }
                                                           // A no leaves the crew as it was: the newcomer goes, and the
                                                           // worker whose place he was to take comes back.
                                                           std::erase(m_curTeamWorkers, workerId);
                                                           if (replaced > 0) {
                                                               m_curTeamWorkers.push_back(replaced);
                                                           }
                                                       });
}

// The request carries the whole remaining crew, not the difference: removing 12 from 11, 12 and 13
// sends 11 and 13.
void UIExplorationTeam::OnItemCancelClick(int index)
{
    std::erase(m_curTeamWorkers, m_workerDic[index]);
    ExplorationMgr::I().RequestAllocateWorker(m_curTeamIndex, m_curTeamWorkers);
}

void UIExplorationTeam::OnAnyClick()
{
    // A click that did not come through OnItemClick closes the list. The mark covers a single
    // click, so it is cleared either way.
    if (!m_isClickMyBtn) {
        ClosePopContainer();
    }
    m_isClickMyBtn = false;
}

void UIExplorationTeam::OnWorkerChange(const TEventExplorationTeamWorkerChange& event)
{
    if (event.TeamIndex != m_curTeamIndex) {
        return;
    }
    // After the one-button path the change means the crew was filled, so the window reports it and
    // closes without redrawing.
    if (m_isOneKeyDistribute) {
        TipText("LC_EXPLORE_exploration_confirm_tip_10");
        OnCloseClickSelf();
        return;
    }
    RefreshTeamWorkerPanel();
}

void UIExplorationTeam::OnOneBtnDistributeClick()
{
    // A full crew is answered here, without a message to the server.
    if (ExplorationMgr::I().TeamWokerCount(m_curTeamIndex) >= ExplorationDef::TeamWorkerMaxNum) {
        TipText("LC_EXPLORE_exploration_confirm_tip_11");
        return;
    }
    cspb::GetUnitOneClickAssignedWorkersReq request;
    // The request names the building in unitID and the team in exploreQID, whereas the answer is
    // matched to the team by its unitID.
    request.unitID = XCfg::BuildingIDType::ExploreHut;
    request.exploreQID = m_curTeamIndex;
    MsgProcessing::Wait(MessageMgr::Send(request, false), this, &UIExplorationTeam::OnOneClickProposal);
}

void UIExplorationTeam::OnOneClickProposal(const Ptr<cspb::UnitWorkersOneClickAssignedNtf>& ntf)
{
    const Ptr<cspb::WorkerAssignedInfo>& info = ntf->info;
    // The team shown may have changed while the answer was on its way, so a proposal for another
    // team or kind of work is dropped.
    if (!info || info->unitID != m_curTeamIndex || info->workType != XCfg::WorkerWorkType::I().Explore()) {
        return;
    }
    const int max = ExplorationDef::TeamWorkerMaxNum;
    const int had = ExplorationMgr::I().TeamWokerCount(m_curTeamIndex);
    const int proposed = static_cast<int>(info->workerIDs.size());
    if (had >= max && proposed == 0) {
        TipText("LC_EXPLORE_exploration_confirm_tip_11");
        return;
    }
    // The proposal has to fill all free places: with a maximum of 5 and a crew of 3, a single
    // proposed worker is less than 2, so nothing is requested.
    if (proposed < max - had) {
        TipText("LC_TIP_worker_not_enough");
        return;
    }
    m_optionalWorkers = info->workerIDs;
    m_isOneKeyDistribute = true;
    // The crew is read from the manager again because m_curTeamWorkers may hold a pick not yet
    // accepted. The proposal holds just the additions, while the request needs the full crew.
    std::vector<int64_t> request = ExplorationMgr::I().GetAllTeamWorkers(m_curTeamIndex);
    request.insert(request.end(), m_optionalWorkers.begin(), m_optionalWorkers.end());
    // Fewer jobless workers than free places means that someone would leave another job: with 2
    // places and 1 jobless worker among the 2 proposed, the player is asked. No callback is
    // needed, as the draft crew was not touched.
    if (ExplorationCrew::UnemployedCount(m_optionalWorkers) < max - had) {
        ExplorationCrew::ComfirmHighQualityWorkerIsDisbute(this, m_curTeamIndex, request, nullptr);
    } else {
        ExplorationMgr::I().RequestAllocateWorker(m_curTeamIndex, request);
    }
}

} // namespace Q7::ScriptGame::Exploration

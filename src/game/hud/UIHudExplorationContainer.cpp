/*
 * Keeps one icon per boat team in the city HUD and shows what each team is doing. On a refresh or
 * an unlock the row grows its list of team containers to the manager's team count and hands each
 * one its troop info, while a state change event goes straight to the one team it names. Each team
 * turns its state into one of four pictures through Present, and a late update moves the ring as
 * long as m_MaxTime is above zero. Hiding the row disables the containers but keeps them;
 * destroying it releases them.
 */
#include "game/hud/UIHudExplorationContainer.h"

#include "config/tables/exploration.h"
#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "protocol/messages/exploration.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

using Exploration::ExplorationMgr;

// Hides a node by scaling it to zero, which leaves its active flag alone. A null node is skipped.
void Scale(const Ref<Node>& node, bool isShown)
{
    if (node) {
        node->SetLocalScale(isShown ? Vector3::One : Vector3::Zero);
    }
}

void SetIcon(const Ref<QELImage>& image, int32_t displayKey)
{
    if (image) {
        QEL::ResourceMgr::LoadImage(image, QEL::ToDisplayKeyAssetPath(displayKey, QEL::DisplayKeyType::Icon));
    }
}

} // namespace

// ---- One team

void UIExploreTeamContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnTeamIconBgClick = {this, &UIExploreTeamContainer::OnTeamClick};
}

void UIExploreTeamContainer::OnRegisterEvents()
{
    QEL::FrameUpdateRegistry::I().RegisterLateUpdate(this, &UIExploreTeamContainer::Progress);
}

void UIExploreTeamContainer::OnHidden()
{
    QEL::FrameUpdateRegistry::I().UnregisterLateUpdate(this);
}

void UIExploreTeamContainer::OnDestroyed()
{
    // A panel destroyed while shown must not tick on with its view gone.
    QEL::FrameUpdateRegistry::I().UnregisterLateUpdate(this);
    if (V) {
        V->OnTeamIconBgClick = {};
    }
    V = nullptr;
}

// The callers each pass true for exactly one of the four flags, so a new picture always replaces
// the one before it.
void UIExploreTeamContainer::Present(bool progress, bool idle, bool redDot, bool state)
{
    Scale(V->GoStateProgress, progress);
    Scale(V->GoFreeStateIcon, idle);
    Scale(V->GoRedDot, redDot);
    Scale(V->ZADImageStateIcon ? V->ZADImageStateIcon->GetNode() : nullptr, state);
}

// Maps the troop's state to a picture. A state that matches no branch updates only m_TeamIndex and
// leaves the picture as it was.
void UIExploreTeamContainer::SetTeamInfo(const cspb::ExplorationTroopInfo& info)
{
    if (!V) {
        return;
    }
    m_TeamIndex = info.troopIndex;
    const XCfg::ExplorationTroopState& states = XCfg::ExplorationTroopState::I();
    const int32_t state = info.state;
    if (state == states.FreeNotReady()) {
        SetState(m_TeamFreeNoReady);
    } else if (state == states.FreeReady()) {
        // Sickness is not read from the troop's state but asked of the map manager, and for a
        // ready team it takes the place of the idle icon.
        if (Exploration::ExplorationMapMgr::I().IsWorkerSick(m_TeamIndex)) {
            SetState(m_TeamWorkerSick);
        } else {
            SetTeamFreeState();
        }
    } else if (state == states.Return()) {
        SetProgressState(m_TeamReturn, info.startTime, info.arrivedTime);
    } else if (state == states.Goto()) {
        SetProgressState(m_TeamGoto, info.startTime, info.arrivedTime);
    } else if (state == states.Hangup()) {
        SetProgressState(m_TeamHangUp, info.startTime, info.arrivedTime);
    } else if (state == states.Storing()) {
        SetTeamRedDot();
    } else if (state == states.StationNotReady()) {
        SetState(m_TeamWorkerLack);
    } else if (state == states.StationReady()) {
        SetTeamFreeState();
    }
}

void UIExploreTeamContainer::SetState(int32_t displayKey)
{
    Present(false, false, false, true);
    // Zero makes Progress return early, so the hidden ring is no longer driven.
    m_MaxTime = 0;
    SetIcon(V->ZADImageStateIcon, displayKey);
}

void UIExploreTeamContainer::SetTeamFreeState()
{
    Present(false, true, false, false);
    m_MaxTime = 0;
}

void UIExploreTeamContainer::SetProgressState(int32_t stateDisplayKey, int64_t startTime, int64_t endTime)
{
    Present(true, false, false, false);
    // Dividing by 1000 brings the span to the scale of the deltaTime that Progress adds up: 10000
    // to 70000 gives 60. m_CurTime is not reset, so a repeated info for the same trip does not
    // throw the ring back to its start.
    m_MaxTime = static_cast<float>(endTime - startTime) / 1000.0F;
    SetIcon(V->ProgressStateIcon, stateDisplayKey);
}

void UIExploreTeamContainer::SetTeamRedDot()
{
    Present(false, false, true, false);
    m_MaxTime = 0;
}

void UIExploreTeamContainer::Progress(float deltaTime)
{
    // This also keeps a zero out of the division below.
    if (m_MaxTime <= 0 || !V) {
        return;
    }
    // The ring runs on its own clock, not from the trip's start time, and starts over when full.
    // With m_MaxTime at 2, 1.9 plus 0.2 gives 2.1, which the clamp draws as a full ring; the next
    // tick sets it to 0.
    m_CurTime = m_CurTime < m_MaxTime ? m_CurTime + deltaTime : 0;
    V->ZADImageState->SetFillAmount(std::clamp(m_CurTime / m_MaxTime, 0.0F, 1.0F));
}

void UIExploreTeamContainer::OnTeamClick()
{
    // City2Exploration is a hook that may be unset, and then the tap does nothing.
    if (ExplorationMgr::City2Exploration) {
        ExplorationMgr::City2Exploration(m_TeamIndex);
    }
}

// ---- The row

void UIHudExplorationContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    m_ParentTans = V->Root;
    if (const Ref<RectTransform> rect = m_ParentTans ? m_ParentTans->GetComponent<RectTransform>() : nullptr) {
        rect->SetAnchoredPosition({0, 0});
    }
    m_TeamContainers.clear();
    m_TeamContainers.reserve(3);
}

void UIHudExplorationContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    RefreshTeam();
}

void UIHudExplorationContainer::OnRegisterEvents()
{
    QEL::EventMgr::I().RegisterEvent(this, &UIHudExplorationContainer::OnExplorationTeamStateChange);
    QEL::EventMgr::I().RegisterEvent<Exploration::TEventExplorationUnLockNewTeam>(
        this, &UIHudExplorationContainer::OnExplorationUnlockTeam);
}

void UIHudExplorationContainer::OnHidden()
{
    QEL::EventMgr::I().UnregisterEvent(this);
    for (const Ptr<UIExploreTeamContainer>& team : m_TeamContainers) {
        // The containers stay in the list, and RefreshTeam enables them again.
        team->SetEnable(false);
    }
}

void UIHudExplorationContainer::OnDestroyed()
{
    // What hiding drops goes also when the panel is destroyed while shown.
    QEL::EventMgr::I().UnregisterEvent(this);
    m_TeamContainers.clear();
    m_ParentTans = nullptr;
    V = nullptr;
}

void UIHudExplorationContainer::RefreshTeam()
{
    if (!V) {
        return;
    }
    // A zero or negative difference creates nothing, so containers beyond the team count stay in
    // the list.
    CreateExplorationTeam(ExplorationMgr::I().TeamCount() - static_cast<int>(m_TeamContainers.size()));
    for (int index = 1; index <= ExplorationMgr::I().TeamCount(); ++index) {
        if (index > static_cast<int>(m_TeamContainers.size())) {
            break;
        }
        // Team indexes start at 1 and the vector at 0, so team 1 sits in slot 0 and is also the
        // first sibling.
        const Ptr<UIExploreTeamContainer>& team = m_TeamContainers[static_cast<size_t>(index - 1)];
        team->SetEnable(true);
        if (team->Root()) {
            team->Root()->SetSiblingIndex(index - 1);
        }
        if (const Ptr<cspb::ExplorationTroopInfo> info = ExplorationMgr::I().GetExplorationTeam(index)) {
            team->SetTeamInfo(*info);
        }
    }
}

void UIHudExplorationContainer::CreateExplorationTeam(int needCreateCount)
{
    for (int i = 0; i < needCreateCount; ++i) {
        const Ptr<UIExploreTeamContainer> team = UIContainer::CreatContainer<UIExploreTeamContainer>(m_ParentTans);
        m_TeamContainers.push_back(team);
        team->SetEnable(true);
    }
}

void UIHudExplorationContainer::OnExplorationTeamStateChange(const Exploration::TEventExplorationTeamStateChange& event)
{
    if (!V || !event.CurExplorationTeamInfo) {
        return;
    }
    const int index = event.CurExplorationTeamInfo->troopIndex;
    // The row must grow before the slot is used: index 3 with one container adds two. An index
    // below 1 adds nothing and is turned away by the next check.
    CreateExplorationTeam(index - static_cast<int>(m_TeamContainers.size()));
    if (index >= 1) {
        m_TeamContainers[static_cast<size_t>(index - 1)]->SetTeamInfo(*event.CurExplorationTeamInfo);
    }
}

} // namespace Q7::ScriptGame

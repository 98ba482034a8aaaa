/*
 * Draws the exploration HUD's team list and turns taps on it into requests. The list container
 * keeps one row per team and builds missing rows as the team count grows. It passes each team's
 * protocol data to its row, which redraws itself from the team's state. That redraw also records
 * what a later tap on the row or its button will do, so the click handlers depend on the last
 * refresh. A late-frame tick moves the progress bars on between refreshes. Both containers clear
 * their view pointer when destroyed, and the methods that can run after that test it first.
 */
#include "game/exploration/ExplorateTeamCont.h"

#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/exploration.h"
#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/DurationFormat.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/building/LBuildingKinds.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationCrew.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/ExplorationTips.h"
#include "game/exploration/UIExplorationHud.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "net/time/GameTime.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"
#include "script/dialog/UICommonPopWnd.h"
#include "script/dialog/UICommonPopWndData.h"
#include "ui/helpers/Images.h"
#include "ui/window/WndMgr.h"

#include <cmath>

namespace Q7::ScriptGame::Exploration {
namespace {

const XCfg::ExplorationTroopState& States()
{
    // The state values come from the config table at run time and are not compile-time constants,
    // which is why SetStateInfo compares them in an if chain and not a switch.
    return XCfg::ExplorationTroopState::I();
}

void SetIcon(const Ref<QELImage>& image, int32_t displayKey)
{
    if (image) {
        QEL::ResourceMgr::LoadImage(image, QEL::ToDisplayKeyAssetPath(displayKey, QEL::DisplayKeyType::Icon));
    }
}

/// The icon of a display key at its picture's own size, times the ratio, once the picture has arrived.
void SetNativeIcon(const base::Object* owner, const Ref<QELImage>& image, int32_t displayKey, float scaleRatio = 1)
{
    if (!image) {
        return;
    }
    QEL::UI::UIHelper::SetImage(image, QEL::ToDisplayKeyAssetPath(displayKey, QEL::DisplayKeyType::Icon),
                                QEL::UI::UIHelper::ImageCallback(owner, [scaleRatio](const Ref<Image>& loaded) {
                                    // The ratio is captured by value because this runs after
                                    // SetNativeIcon has returned. The size can only be set here,
                                    // since the picture's own size is unknown until it has loaded.
                                    QEL::UI::UIHelper::SetImageNativeSize(loaded, scaleRatio);
                                }));
}

// Hides by scaling to zero, so the node stays active in the hierarchy. The progress and count
// nodes are switched with SetActive instead, so ActiveSelf says nothing about a node hidden here.
void Show(const Ref<Node>& node, bool isShown)
{
    if (node) {
        node->SetLocalScale(isShown ? Vector3::One : Vector3::Zero);
    }
}

// The result can be null. The callers allow for that: the worker popup gets unit id 0, and the
// add-team button counts the level as 0.
Ptr<City::LCityExploration> Hut()
{
    return City::CityEntityMgr::I().OneLCityBuilding<City::LCityExploration>(XCfg::BuildingIDType::ExploreHut);
}

} // namespace

// ---- One row

void ExplorationOneTeamContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnTeamBtnClick = {this, &ExplorationOneTeamContainer::OnClickTeamBtn};
    V->OnStateBtnRootClick = {this, &ExplorationOneTeamContainer::OnClickStateBtn};
    V->OnpackageIconClick = {this, &ExplorationOneTeamContainer::OnClickPackageIcon};
}

void ExplorationOneTeamContainer::OnDestroyed()
{
    V = nullptr;
}

void ExplorationOneTeamContainer::RefreshTeamContainer(const Ptr<cspb::ExplorationTroopInfo>& teamInfo)
{
    // A team that has no data yet leaves the row as it was.
    if (!teamInfo || !V) {
        return;
    }
    // The index is stored before anything is drawn, because SetTeamInfo, SetTeamCount and
    // IsShowPackage look the team up through the member and not through the message.
    m_TeamIndex = teamInfo->troopIndex;
    SetTeamInfo(*teamInfo);
    SetStateInfo(*teamInfo);
    const bool isPackage = IsShowPackage(*teamInfo);
    Show(V->GoPackageIcon, isPackage);
    Show(V->GoPackageParticle, isPackage);
}

void ExplorationOneTeamContainer::SetTeamInfo(const cspb::ExplorationTroopInfo& teamInfo)
{
    SetNativeIcon(this, V->TeamIcon, ExplorationDef::GetTeamIcon(m_TeamIndex));
    V->StateText->SetText(ExplorationDef::GetExplorationTeamStateLangkey(teamInfo.state, teamInfo.troopIndex));
}

// True when the backpack holds something and the team is out. Both free states hide it, and so
// does a team in the Goto state whose position still counts as inside the city.
bool ExplorationOneTeamContainer::IsShowPackage(const cspb::ExplorationTroopInfo& teamInfo) const
{
    if (ExplorationMgr::I().GetTeamPackageList(m_TeamIndex).empty() || teamInfo.state == States().FreeNotReady() ||
        teamInfo.state == States().FreeReady()) {
        return false;
    }
    return teamInfo.state != States().Goto() || !ExplorationDef::IsInCity(teamInfo.pos);
}

// With a background, the shared frame goes on the root image and the state's picture on the child
// icon. Without one, the root image itself carries the picture and the child is hidden. The ratio
// only takes effect in the second case.
void ExplorationOneTeamContainer::SetStateBtn(bool hasBg, int32_t displayKey, float scaleRatio)
{
    Show(V->GoStateBtnRoot, true);
    if (hasBg) {
        SetNativeIcon(this, V->StateBtnBg, stateBtnBg_DisplayKey);
        SetNativeIcon(this, V->StateBtnIcon, displayKey);
        Show(V->StateBtnIcon ? V->StateBtnIcon->GetNode() : nullptr, true);
    } else {
        SetNativeIcon(this, V->StateBtnBg, displayKey, scaleRatio);
        Show(V->StateBtnIcon ? V->StateBtnIcon->GetNode() : nullptr, false);
    }
}

void ExplorationOneTeamContainer::SetTeamCount(bool isShown)
{
    if (isShown) {
        V->CountText->SetText(Format("{0}/3", ExplorationMgr::I().TeamWokerCount(m_TeamIndex)));
    }
    // The active flag is compared first so that a refresh with no change does not toggle the node
    // again.
    if (V->GoCountHint->ActiveSelf() != isShown) {
        V->GoCountHint->SetActive(isShown);
    }
}

void ExplorationOneTeamContainer::SetStateInfo(const cspb::ExplorationTroopInfo& teamInfo)
{
    // Everything a state may switch on is cleared first, so each branch below sets only what it
    // needs and nothing leaks from the previous state. A state that matches no branch leaves both
    // taps without effect: the button type is None and focusing is off.
    m_CurStateBtnType = StateBtnType::None;
    m_IsCanFocusTeam = false;
    m_IsTeamClickAddWorker = false;
    Show(V->GoWarningIcon, false);
    Show(V->GoFreeReadyMark, false);
    Show(V->GoRedDot, false);
    const ExplorationConfig& config = QEL::SingletonConfig<ExplorationConfig>::OrDefaults();
    const int32_t state = teamInfo.state;
    const auto hideProgress = [this] {
        if (V->GoProgress->ActiveSelf()) {
            V->GoProgress->SetActive(false);
        }
    };
    if (state == States().Goto()) {
        SetStateBtn(true, stateBtn_Return_DisplayKey, 1);
        ShowProgress(teamInfo, config.ExplorationTeamState_Goto_DisplayKey);
        SetTeamCount(false);
        m_IsCanFocusTeam = true;
        m_CurStateBtnType = StateBtnType::ReturnCity;
    } else if (state == States().FreeReady()) {
        // A ready team with a sick worker gets a button in place of the ready mark. Either way a
        // tap opens the worker popup.
        if (ExplorationMapMgr::I().IsWorkerSick(m_TeamIndex)) {
            SetStateBtn(true, stateBtn_WorkerSick_DisplayKey, 1);
        } else {
            Show(V->GoStateBtnRoot, false);
            Show(V->GoFreeReadyMark, true);
            V->CountText->SetText(Format("{0}/3", ExplorationMgr::I().TeamWokerCount(m_TeamIndex)));
        }
        hideProgress();
        SetTeamCount(false);
        m_IsTeamClickAddWorker = true;
        m_CurStateBtnType = StateBtnType::AddWorker;
    } else if (state == States().FreeNotReady()) {
        SetStateBtn(false, stateBtn_FreeNotReady_DisplayKey, 1);
        hideProgress();
        SetTeamCount(true);
        Show(V->GoWarningIcon, true);
        m_IsTeamClickAddWorker = true;
        m_CurStateBtnType = StateBtnType::AddWorker;
    } else if (state == States().StationNotReady() || state == States().StationReady()) {
        SetStateBtn(true, stateBtn_Return_DisplayKey, 1);
        hideProgress();
        // A stationed team shows its count only while it is short of crew: with 2 workers the hint
        // reads 2/3, with 3 it is hidden.
        SetTeamCount(state == States().StationNotReady() && ExplorationMgr::I().TeamWokerCount(m_TeamIndex) <= 2);
        m_IsCanFocusTeam = true;
        m_CurStateBtnType = StateBtnType::ReturnCity;
    } else if (state == States().Hangup()) {
        SetStateBtn(true, stateBtn_Return_DisplayKey, 1);
        ShowProgress(teamInfo, config.ExplorationTeamState_Hangup_DisplayKey);
        SetTeamCount(false);
        m_IsCanFocusTeam = true;
        m_CurStateBtnType = StateBtnType::GiveUpHangUp;
    } else if (state == States().Storing()) {
        Show(V->GoStateBtnRoot, false);
        hideProgress();
        SetTeamCount(false);
        Show(V->GoRedDot, true);
        m_IsCanFocusTeam = true;
    } else if (state == States().Return()) {
        Show(V->GoStateBtnRoot, false);
        ShowProgress(teamInfo, config.ExplorationTeamState_Return_DisplayKey);
        SetTeamCount(false);
        m_IsCanFocusTeam = true;
    }
}

// Converts the trip's millisecond stamps into elapsed and total seconds. With a start of 1,000, an
// arrival of 61,000 and a clock of 16,000, the total is 60 and the elapsed time 15, so the bar
// opens at 0.25 with 45 seconds left.
void ExplorationOneTeamContainer::ShowProgress(const cspb::ExplorationTroopInfo& teamInfo, int32_t stateIcon)
{
    SetIcon(V->ProgressIcon, stateIcon);
    // The stamps are subtracted before the cast, because a float has too few digits to hold large
    // millisecond times apart.
    m_MaxTime = static_cast<float>(teamInfo.arrivedTime - teamInfo.startTime) / 1000.0F;
    m_StartTime = static_cast<float>(QEL::GameTime::I().Time() - teamInfo.startTime) / 1000.0F;
    const bool isShown = m_StartTime < m_MaxTime;
    if (V->GoProgress->ActiveSelf() != isShown) {
        V->GoProgress->SetActive(isShown);
    }
    // A step of zero paints the bar and the text at once, without waiting for the next late frame.
    // When the trip is already over it returns early and draws nothing.
    AdvanceProgress(0);
}

void ExplorationOneTeamContainer::AdvanceProgress(float deltaTime)
{
    // Also stops the row once the trip has run out. Nothing changes state here: the row waits for
    // the next refresh to leave its travelling look.
    if (!V || m_StartTime >= m_MaxTime) {
        return;
    }
    m_StartTime += deltaTime;
    // The elapsed time can be negative if the clock lies before the start, so a total of zero can
    // still get this far. The test keeps it out of the division.
    V->ProgressBar->SetValue(m_MaxTime > 0 ? m_StartTime / m_MaxTime : 1);
    // The last step can overshoot the total, so the remainder is held at zero. The cast drops the
    // fraction: 44.9 seconds shows as 44.
    const auto left = static_cast<int64_t>(std::max(0.0F, m_MaxTime - m_StartTime));
    V->ProgressText->SetText(QEL::SCommon::Seconds2HMS(left % 86400));
}

void ExplorationOneTeamContainer::OnClickTeamBtn()
{
    // The flag is set by SetStateInfo for the two free states, where there is no boat at sea to
    // focus on.
    if (m_IsTeamClickAddWorker) {
        OnClickAddWorker();
    } else {
        OnClickFocusTeam();
    }
}

void ExplorationOneTeamContainer::OnClickPackageIcon()
{
    OnClickFocusTeam();
}

void ExplorationOneTeamContainer::OnClickFocusTeam()
{
    if (!m_IsCanFocusTeam) {
        return;
    }
    // Opening the package list is a side step. The camera moves to the team even when there are no
    // rewards or the HUD window is not there.
    std::vector<PackageItemInfo> rewards = ExplorationMgr::I().GetTeamPackageReward(m_TeamIndex);
    if (!rewards.empty()) {
        // The sparkle goes off once the rewards are looked at. The next RefreshTeamContainer turns
        // it on again if the package still counts as shown.
        Show(V->GoPackageParticle, false);
        if (const Ptr<UIExplorationHud> hud = QEL::UI::WndMgr::Get<UIExplorationHud>()) {
            hud->ShowTeamPackage(std::move(rewards), Root() ? Root()->GetComponent<RectTransform>() : nullptr);
        }
    }
    ExplorationMapMgr::I().CameraFocusOnExplorationTeam(m_TeamIndex);
}

void ExplorationOneTeamContainer::OnClickStateBtn()
{
    const auto confirm = [this](const std::string& content) {
        UICommonPopWnd::ShowTwoBtnDialog("LC_MENU_btn_confirm", content, "LC_MENU_btn_cancel", "LC_MENU_btn_confirm",
                                         {this, [this](int id, const UICommonParamData&) { OnConfirmReturn(id); }});
    };
    switch (m_CurStateBtnType) {
    case StateBtnType::ReturnCity:
        confirm("LC_EXPLORE_exploration_confirm_tip_01");
        break;
    case StateBtnType::GiveUpHangUp:
        confirm("exploration_confirm_tip_03");
        break;
    case StateBtnType::AddWorker:
        OnClickAddWorker();
        break;
    case StateBtnType::None:
        break;
    }
}

void ExplorationOneTeamContainer::OnConfirmReturn(int buttonId)
{
    // Only button id 1 goes on. The unlock test comes before the team is fetched, because the next
    // statement reads its state through the pointer.
    if (buttonId != 1 || !ExplorationMgr::I().IsTeamUnlocked(m_TeamIndex)) {
        return;
    }
    // The state is read afresh, since the team may have moved on while the dialog was open. A team
    // that is already returning, for example, sends no second request.
    const int32_t state = ExplorationMgr::I().GetExplorationTeam(m_TeamIndex)->state;
    if (state == States().Goto() || state == States().StationNotReady() || state == States().StationReady() ||
        state == States().Hangup()) {
        ExplorationMapMgr::I().RequestExplorationTeamComeBack(m_TeamIndex);
    }
}

void ExplorationOneTeamContainer::OnClickAddWorker()
{
    const Ptr<City::LCityExploration> hut = Hut();
    const Ptr<UIPopWorkerSelectPara> para = New<UIPopWorkerSelectPara>();
    para->UnitId = hut ? hut->ID() : 0;
    para->MaxAllotCount = ExplorationDef::TeamWorkerMaxNum;
    para->OnSureBtnClick = {this, &ExplorationOneTeamContainer::OneKeyDistrbuteWorkers};
    para->SingleAllotClick = {this, &ExplorationOneTeamContainer::SingleAllotClick};
    para->SingleDelClick = {this, &ExplorationOneTeamContainer::SingleDelClick};
    // The popup hands this index back to the three callbacks, so they act on the team it was
    // opened for and do not read m_TeamIndex.
    para->TeamIndex = m_TeamIndex;
    QEL::UI::WndMgr::Show<UIPopWorkerSelect>(para);
}

void ExplorationOneTeamContainer::OneKeyDistrbuteWorkers(const std::vector<int64_t>& workers, int32_t teamIndex,
                                                         bool isHasChange)
{
    const auto max = static_cast<size_t>(ExplorationDef::TeamWorkerMaxNum);
    // A full crew with no change has nothing to send. An unchanged crew that is short falls
    // through to the next test and gets the not-enough tip instead.
    if (!isHasChange && workers.size() >= max) {
        Tip(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_confirm_tip_11"));
        return;
    }
    if (workers.size() != max) {
        Tip(QEL::LocalizationMgr::Get("LC_TIP_worker_not_enough"));
        return;
    }
    const auto sent = [] {
        Tip(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_confirm_tip_10"));
        QEL::UI::WndMgr::Hide<UIPopWorkerSelect>();
    };
    // The crew already aboard fills part of the maximum, so only the rest must come from idle
    // workers. With a maximum of 3 and 1 aboard, 2 are needed. If just 1 of the chosen is
    // unemployed, someone would leave another job, and the player is asked first.
    const int had = ExplorationMgr::I().TeamWokerCount(teamIndex);
    if (ExplorationCrew::UnemployedCount(workers) < static_cast<int>(max) - had) {
        // On this path the tip and the closing of the popup wait for a yes. A no leaves the popup
        // open with its selection.
        ExplorationCrew::ComfirmHighQualityWorkerIsDisbute(this, teamIndex, workers, [sent](bool isYes) {
            if (isYes) {
                sent();
            }
        });
        return;
    }
    ExplorationMgr::I().RequestAllocateWorker(teamIndex, workers);
    sent();
}

void ExplorationOneTeamContainer::SingleAllotClick(int32_t teamIndex, int64_t selectWorkerId,
                                                   const std::vector<int64_t>& teamWorkers, Action<> callBack)
{
    if (ExplorationCrew::IsEmployed(selectWorkerId)) {
        ExplorationCrew::ComfirmHighQualityWorkerIsDisbute(this, teamIndex, teamWorkers,
                                                           [callBack](bool) { callBack(); });
        return;
    }
    ExplorationMgr::I().RequestAllocateWorker(teamIndex, teamWorkers);
    callBack();
}

void ExplorationOneTeamContainer::SingleDelClick(int32_t teamIndex, const std::vector<int64_t>& teamWorkers)
{
    ExplorationMgr::I().RequestAllocateWorker(teamIndex, teamWorkers);
}

// ---- The list

void ExplorateTeamCont::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnAddTeamBtnClick = {this, &ExplorateTeamCont::OnAddTeamBtnClick};
    if (ExplorationMgr::I().TeamCount() >= 3) {
        V->GoAddTeamBtn->SetActive(false);
    }
    // A negative maximum is raised to 0 first. Cast to size_t it would become a huge number and
    // the reserve would throw.
    m_TeamContainers.reserve(static_cast<size_t>(std::max(ExplorationDef::MaxTeamNum(), 0)));
}

void ExplorateTeamCont::OnRefresh(const Ptr<UIData>& data)
{
    // The base refresh runs before the rows are built.
    UIContainerOf::OnRefresh(data);
    RefreshTeam();
}

void ExplorateTeamCont::OnRegisterEvents()
{
    QEL::EventMgr::I().RegisterEvent(this, &ExplorateTeamCont::OnExplorationTeamStateChange);
    // RefreshTeam takes no argument, so the event type has to be named here. The other two
    // handlers give it through their parameter.
    QEL::EventMgr::I().RegisterEvent<TEventExplorationUnLockNewTeam>(this, &ExplorateTeamCont::RefreshTeam);
    QEL::EventMgr::I().RegisterEvent(this, &ExplorateTeamCont::OnCityBuildUpgrade);
    QEL::FrameUpdateRegistry::I().RegisterLateUpdate(this, &ExplorateTeamCont::LateTick);
}

void ExplorateTeamCont::StopListening()
{
    // Both removals go by owner, so a handler added in OnRegisterEvents for this object needs no
    // line of its own here.
    QEL::EventMgr::I().UnregisterEvent(this);
    QEL::FrameUpdateRegistry::I().UnregisterLateUpdate(this);
}

void ExplorateTeamCont::OnHidden()
{
    StopListening();
}

void ExplorateTeamCont::OnDestroyed()
{
    StopListening();
    m_TeamContainers.clear();
    V = nullptr;
}

void ExplorateTeamCont::RefreshTeam()
{
    if (!V) {
        return;
    }
    SetAddTeamBtn();
    const int count = ExplorationMgr::I().TeamCount();
    // The difference may be zero or negative, and then nothing is created. With 3 teams and 1 row
    // it is 2.
    CreateExplorationTeam(count - static_cast<int>(m_TeamContainers.size()));
    // Team indices start at 1 and row slots at 0, hence the minus one for both the slot and the
    // sibling position.
    for (int index = 1; index <= count; ++index) {
        const Ptr<ExplorationOneTeamContainer>& row = m_TeamContainers[static_cast<size_t>(index - 1)];
        row->SetEnable(true);
        if (row->Root()) {
            row->Root()->SetSiblingIndex(index - 1);
        }
        row->RefreshTeamContainer(ExplorationMgr::I().GetExplorationTeam(index));
    }
}

void ExplorateTeamCont::CreateExplorationTeam(int needCreateCount)
{
    for (int i = 0; i < needCreateCount; ++i) {
        const Ptr<ExplorationOneTeamContainer> row = CreatContainer<ExplorationOneTeamContainer>(V->GoExplorateTeam);
        row->SetEnable(true);
        m_TeamContainers.push_back(row);
    }
    // New rows are added under the same parent as the button and would land after it, so it is
    // moved back to the end.
    if (needCreateCount > 0 && V->GoAddTeamBtn->ActiveSelf()) {
        V->GoAddTeamBtn->SetAsLastSibling();
    }
}

void ExplorateTeamCont::SetAddTeamBtn()
{
    // This only hides. Without a hut, or with one above level 1, the button keeps the state it
    // had, and OnCityBuildUpgrade is what brings it back.
    if (const Ptr<City::LCityExploration> hut = Hut(); hut && hut->Level() <= 1) {
        V->GoAddTeamBtn->SetActive(false);
    }
}

void ExplorateTeamCont::OnExplorationTeamStateChange(const TEventExplorationTeamStateChange& event)
{
    if (!V || !event.CurExplorationTeamInfo) {
        return;
    }
    const int index = event.CurExplorationTeamInfo->troopIndex;
    // The event can arrive before RefreshTeam has built the row, so the list is grown up to this
    // index first. Index 3 with one row adds two.
    CreateExplorationTeam(index - static_cast<int>(m_TeamContainers.size()));
    // An index of 0 or less would wrap around in the cast below and read outside the list.
    if (index >= 1) {
        m_TeamContainers[static_cast<size_t>(index - 1)]->RefreshTeamContainer(event.CurExplorationTeamInfo);
    }
}

void ExplorateTeamCont::OnCityBuildUpgrade(const City::Event::TEventLCityBuildingUpdate& event)
{
    if (V && event.BuildingCfgID == XCfg::BuildingIDType::ExploreHut && event.BuildingLevel > 1 &&
        !V->GoAddTeamBtn->ActiveSelf()) {
        V->GoAddTeamBtn->SetActive(true);
        V->GoAddTeamBtn->SetAsLastSibling();
    }
}

void ExplorateTeamCont::OnAddTeamBtnClick()
{
    const int count = ExplorationMgr::I().TeamCount();
    const std::vector<int32_t>& levels = XCfg::ConstCommon::I().ExplorationQueueUnlock();
    const Ptr<City::LCityExploration> hut = Hut();
    const int level = hut ? hut->Level() : 0;
    // The table is indexed by the number of teams owned, so entry count holds the hut level for
    // the next one. With levels 1, 5, 10 and one team, a level 3 hut gives the tip with 5, and a
    // level 5 hut gives none. The size is tested first to keep the index in range.
    if (count >= static_cast<int>(levels.size()) || level >= levels[static_cast<size_t>(count)]) {
        return;
    }
    Tip(QEL::LocalizationMgr::Format("LC_EXPLORE_exploration_confirm_tip_05", levels[static_cast<size_t>(count)]));
}

void ExplorateTeamCont::LateTick(float deltaTime)
{
    for (const Ptr<ExplorationOneTeamContainer>& row : m_TeamContainers) {
        // Time is summed from frame steps and not read from the game clock. ShowProgress sets it
        // right again at each refresh of a travelling or diving team.
        row->AdvanceProgress(deltaTime);
    }
}

} // namespace Q7::ScriptGame::Exploration

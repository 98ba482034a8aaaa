/*
 * Shows a point that is explored once and lets the player send a team to it. Each refresh takes
 * the unit from the window data, picks its own or the unknown point's texts, and then settles the
 * lower part: progress of a team already assigned, a lock, or a button with the chosen team's
 * travel time. The button's meaning is kept as a state number that the click handler reads later.
 * A timer runs only while a team is on its way, and is stopped before each new setup and on
 * hiding.
 */
#include "game/exploration/UIOnceExploration.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/exploration.h"
#include "core/audio/GameAudio.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/DurationFormat.h"
#include "core/time/TimeUtil.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/ExplorationPointLock.h"
#include "game/exploration/ExplorationTips.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "net/time/GameTime.h"
#include "protocol/messages/exploration.h"

#include <cmath>

namespace Q7::ScriptGame::Exploration {
namespace {

// Matches the nodes C_Item0 to C_Item3 under the rewards root.
constexpr int kRewardSlots = 4;

// IDs below 1 mean no config and give null without a lookup, so callers have to test the result.
Ptr<XCfg::ExplorationUnit> UnitRow(int32_t id)
{
    return id >= 1 ? Cfg::RowOrNone<XCfg::ExplorationUnit>(id) : nullptr;
}

} // namespace

UIOnceExploration::UIOnceExploration()
{
    m_WndType = WndType::PopUp;
}

void UIOnceExploration::OnLoad()
{
    V->OnokButtonClick = {this, &UIOnceExploration::OnOkButtonClick};
    V->OnCloseBtnClick = {this, &UIOnceExploration::OnCloseBtnClick};
}

void UIOnceExploration::OnShown()
{
    QEL::GameAudio::PlayEvent("ui_popup_decision_point_common");
}

void UIOnceExploration::OnRefresh()
{
    const Ptr<UIOnceExplorationData> data = GetData();
    m_explationUnitData = data ? data->unit : nullptr;
    if (m_explationUnitData) {
        SetExplorationInfo();
    }
}

void UIOnceExploration::OnHidden()
{
    // Has to come before the reset, since StopTimer can no longer reach the timer once the handler
    // is gone.
    StopTimer();
    m_timerHandler.reset();
}

void UIOnceExploration::OnDestroyed()
{
    StopTimer();
    m_explationUnitData = nullptr;
}

// Leaves the handler in place, so it may be called again on a stopped timer; with no handler it
// does nothing.
void UIOnceExploration::StopTimer()
{
    if (m_timerHandler) {
        m_timerHandler->Stop();
    }
}

void UIOnceExploration::SetExplorationInfo()
{
    const Ptr<XCfg::ExplorationUnit> unknown =
        UnitRow(QEL::SingletonConfig<ExplorationConfig>::OrDefaults().ExplorationUnknowUnitCfgId);
    const Ptr<XCfg::ExplorationUnit> row = UnitRow(m_explationUnitData->unitCfgID);
    m_isUnknownUnit = ExplorationMapMgr::I().IsUnknownUnit(m_explationUnitData, row);
    // Must come before SetButtonInfo, which turns the rewards on again only for a known point
    // without a team. Unknown points and points with a team thus keep them hidden.
    HideRewards();
    const Ptr<XCfg::ExplorationUnit>& shown = m_isUnknownUnit ? unknown : row;
    // Without a row the texts and banner are skipped, but the button is still set up.
    if (shown) {
        V->Title->SetText(QEL::LocalizationMgr::Get(shown->Name.Id));
        V->Desc->SetText(QEL::LocalizationMgr::Get(shown->Desc.Id));
        SetBanner(shown->Displaykey);
    }
    SetButtonInfo();
}

void UIOnceExploration::SetBanner(int displayKey)
{
    QEL::ResourceMgr::LoadImage(V->ImgBanner, QEL::ToDisplayKeyAssetPath(displayKey, QEL::DisplayKeyType::Image));
}

// On a lock, stores its code for the click handler and hides the travel time, which belongs to a
// team that can be sent.
bool UIOnceExploration::SetLockedButton()
{
    const std::optional<int> locked = ShowPointLock(m_explationUnitData->posCfgID, *V->OkButtonText, *V->UnlockText);
    if (!locked) {
        return false;
    }
    V->GoButtonClock->SetActive(false);
    m_btnState = *locked;
    return true;
}

// Tests in order: an assigned team, then the lock, then the choice of a team. The first that
// applies decides the lower part of the window.
void UIOnceExploration::SetButtonInfo()
{
    // Ends the ticking for whatever was shown before; SetTeamProgress starts a new timer if one is
    // needed.
    StopTimer();
    // Cleared first because the paths that return early choose no team, and an old choice must not
    // outlive its point.
    m_curChooseTeamIndex = -1;
    m_chooseTeamError = 0;
    if (m_explationUnitData->troopIndex >= 1) {
        SetTeamProgress();
        return;
    }
    // A window that showed a team on its way before is reused: its button comes back.
    V->GoOkButton->SetActive(true);
    if (!m_isUnknownUnit) {
        SetRewards();
    }
    V->GoProgress->SetActive(false);
    if (SetLockedButton()) {
        return;
    }
    const auto [team, error, seconds] = ExplorationMapMgr::I().ChooseSatisfyTeam(m_explationUnitData->unitID);
    m_curChooseTeamIndex = team;
    m_chooseTeamError = error;
    V->OkButtonText->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_pop_desc"));
    // A lock shown by an earlier refresh may have left this text on.
    V->UnlockText->GetNode()->SetActive(false);
    // The clock shows the chosen team's travel time, so it appears only when there is a team.
    V->GoButtonClock->SetActive(team >= 1);
    if (team >= 1) {
        V->ButtonTime->SetText(QEL::TimeUtil::FormatTimeHms(seconds));
    }
    // Set even without a fitting team: the button stays usable and its click tells the reason.
    m_btnState = 2;
}

void UIOnceExploration::SetTeamProgress()
{
    const int index = m_explationUnitData->troopIndex;
    // The unlock test comes first, so a locked team index is never looked up and counts as no
    // team.
    const Ptr<cspb::ExplorationTroopInfo> team =
        ExplorationMgr::I().IsTeamUnlocked(index) ? ExplorationMgr::I().GetExplorationTeam(index) : nullptr;
    // A team that is not on its way here leaves nothing to send and nothing to follow: left as last shown, a reused
    // window would offer the previous point's button and progress.
    if (!team || team->state != XCfg::ExplorationTroopState::I().Goto()) {
        V->GoOkButton->SetActive(false);
        V->GoProgress->SetActive(false);
        m_btnState = -1;
        return;
    }
    V->GoOkButton->SetActive(false);
    V->UnlockText->GetNode()->SetActive(false);
    V->GoProgress->SetActive(true);
    QEL::ResourceMgr::LoadImage(
        V->ProgressTeamIcon, QEL::ToDisplayKeyAssetPath(ExplorationDef::GetTeamIcon(index), QEL::DisplayKeyType::Icon));
    V->ProgressDesc->SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_01"));
    // Times are in milliseconds, so this is seconds with a fraction. Adding 1 and rounding gives a
    // whole number at least half a second past the arrival: 12.4 becomes 13, 12.6 becomes 14.
    const double left = static_cast<double>(team->arrivedTime - QEL::GameTime::I().Time()) / 1000.0;
    // Fills the bar and the time at once instead of leaving old values until the timer's first
    // call.
    Tick();
    m_timerHandler = QEL::TimerManager::Tick(std::nearbyint(left + 1), 1, {this, &UIOnceExploration::Tick});
    m_btnState = -1;
}

// Reads the team afresh on each call, so a changed arrival time shows up at the next tick. With a
// start at 10000, an arrival at 70000 and now at 25000, 45 seconds are left of 60, and the bar
// stands at 15 / 60 = 0.25.
void UIOnceExploration::Tick()
{
    if (!V || !m_explationUnitData) {
        return;
    }
    const int index = m_explationUnitData->troopIndex;
    const Ptr<cspb::ExplorationTroopInfo> team =
        ExplorationMgr::I().IsTeamUnlocked(index) ? ExplorationMgr::I().GetExplorationTeam(index) : nullptr;
    if (!team) {
        return;
    }
    const int64_t now = QEL::GameTime::I().Time();
    // Whole seconds, rounded down and held at 0 once the arrival has passed, so the text never
    // turns negative.
    const int64_t left = std::max<int64_t>(0, (team->arrivedTime - now) / 1000);
    const int64_t total = (team->arrivedTime - team->startTime) / 1000;
    const float elapsed = static_cast<float>(now - team->startTime) / 1000.0F;
    // The bar is full as soon as less than a second is left. The test on total also keeps the
    // division away from a zero or negative span.
    V->ProgressBar->SetValue(left < 1 || total <= 0 ? 1.0F : elapsed / static_cast<float>(total));
    V->ProgressTime->SetText(QEL::SCommon::Seconds2HMS(left));
}

void UIOnceExploration::SetRewards()
{
    const Ptr<XCfg::ExplorationUnit> row = UnitRow(m_explationUnitData->unitCfgID);
    // The size is only written to the log; the reward slots don't depend on it.
    const Ref<RectTransform> root = V->WindowRoot ? V->WindowRoot->GetComponent<RectTransform>() : nullptr;
    const Vector2 size = root ? root->Size() : Vector2();
    D::I().Log("{0} size:{1}", V->WindowRoot ? V->WindowRoot->Name : std::string(), size);
    D::I().Log("{0} size:{1}", V->WindowRoot ? V->WindowRoot->Name : std::string(), size);
    V->GoRewardRoot->SetActive(true);
    for (int i = 0; i < kRewardSlots; ++i) {
        const Ref<Node> slot = V->GoRewards->Find(Format("C_Item{0}", i));
        if (!slot) {
            continue;
        }
        // Slots past the end of the list are hidden, so a reused window drops old items: two
        // rewards fill C_Item0 and C_Item1 and turn the other two off. Rewards after the fourth
        // are not shown.
        const bool isUsed = row && i < static_cast<int>(row->Reward.size());
        slot->SetActive(isUsed);
        if (isUsed) {
            if (const Ref<UIItemComponent> item = slot->GetComponent<UIItemComponent>()) {
                item->SetItem(row->Reward[static_cast<size_t>(i)].Id, row->Reward[static_cast<size_t>(i)].Val);
            }
        }
    }
}

void UIOnceExploration::HideRewards()
{
    V->GoRewardRoot->SetActive(false);
}

void UIOnceExploration::OnOkButtonClick()
{
    switch (m_btnState) {
    case 2:
        // Indexes start at 1; below that the stored error picks the tip, and the window stays
        // open.
        if (m_curChooseTeamIndex < 1) {
            TipTeamChoiceError(m_chooseTeamError);
            return;
        }
        {
            cspb::StartExploreReq request;
            request.unitID = m_explationUnitData->unitID;
            request.troopIndex = m_curChooseTeamIndex;
            // The window closes when the server's ExplorationUnitNtf arrives, not at the click.
            MsgProcessing::Wait(MessageMgr::Send(request, false), this,
                                [this](const cspb::ExplorationUnitNtf&) { OnCloseClickSelf(); });
        }
        break;
    default:
        // The lock codes from SetLockedButton end up here; the callback lets the answer close this
        // window.
        AnswerPointLock(m_btnState, [this] { OnCloseClickSelf(); });
        break;
    }
}

void UIOnceExploration::OnCloseBtnClick()
{
    OnCloseClickSelf();
}

} // namespace Q7::ScriptGame::Exploration

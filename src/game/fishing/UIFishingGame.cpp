/*
 * Shows the time left and the raft's hit points, and turns a press on the far attack button into a
 * run of the gauge. Pressing asks FishingGameSMModule for the attack state and readies the gauge,
 * holding starts it once the module allows, and letting go returns to idle and then ends it. Clock
 * and hit points are read from FishingGameMgr; the window itself keeps just the gauge and the
 * marker nodes.
 */
#include "game/fishing/UIFishingGame.h"

#include "core/time/DurationFormat.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/fishing/FishingGameSMModule.h"
#include "game/kit/components/UIQteComp.h"
#include "ui/pointer/EventTriggerListener.h"

#include <cmath>

namespace Q7::ScriptGame::FishingGame {

UIFishingGame::UIFishingGame()
{
    m_WndType = WndType::FullScreen;
}

void UIFishingGame::OnLoad()
{
    m_RaftHPList.clear();
    UpdateEnable = true;
    V->OnBtnReturnClick = {this, &UIFishingGame::OnBtnReturnClick};
    V->OnBtnAttackNearClick = {this, &UIFishingGame::OnBtnAttackNearClick};
    m_QteComp = V->GoQTEContent->GetComponent<UIQteComp>();
    if (m_QteComp) {
        m_QteComp->Init();
    }
    V->GoBtnAttackNear->SetActive(false);
    // OnRefresh clones this node for the markers, so the template itself stays hidden.
    V->GoHP->SetActive(false);
    V->GoQuestProgress->SetActive(false);
    AddListener(EventTriggerType::Down, V->GoBtnAttackFar, {this, &UIFishingGame::OnBtnAttackFarDown});
    AddListener(EventTriggerType::LongPressInProgress, V->GoBtnAttackFar,
                {this, &UIFishingGame::OnBtnAttackFarLongPressInProgress});
    AddListener(EventTriggerType::Up, V->GoBtnAttackFar, {this, &UIFishingGame::OnBtnAttackFarUp});
}

void UIFishingGame::OnRefresh()
{
    ShowTime();
    // A refresh shows the raft as it is now, not the markers of an earlier one beside it.
    for (const Ref<Node>& marker : m_RaftHPList) {
        engine::Destroy(marker);
    }
    m_RaftHPList.clear();
    for (int i = 0; i < FishingGameMgr::I().RaftMaxHP(); ++i) {
        const Ref<Node> marker = engine::Instantiate(V->GoHP, V->GoHP->Parent());
        marker->SetActive(true);
        m_RaftHPList.push_back(marker);
    }
}

void UIFishingGame::Update(float /*deltaTime*/)
{
    ShowTime();
}

void UIFishingGame::ShowTime()
{
    // Cuts the fraction off instead of rounding: 59.9 seconds left shows as 59.
    const auto seconds = static_cast<int64_t>(std::trunc(FishingGameMgr::I().RemainTime()));
    V->TextTime->SetText(QEL::SCommon::Seconds2HMS(seconds));
}

void UIFishingGame::UpdateRaftHP()
{
    const FishingGameMgr& game = FishingGameMgr::I();
    // The marker list is empty until the first refresh, so its size bounds the loop too. With a
    // maximum of 5 and 3 points left, icons 0 to 2 show and icons 3 and 4 are hidden.
    for (int i = 0; i < game.RaftMaxHP() && i < static_cast<int>(m_RaftHPList.size()); ++i) {
        if (const Ref<Node> icon = m_RaftHPList[static_cast<size_t>(i)]->Find("IconHP")) {
            icon->SetActive(i < game.RaftCurHP);
        }
    }
}

bool UIFishingGame::IsMiss() const
{
    // Without a gauge there is no range to hit, so the answer is a miss.
    return !m_QteComp || (!m_QteComp->IsInGoodRange() && !m_QteComp->IsInPerfectRange());
}

void UIFishingGame::OnBtnReturnClick()
{
    if (FishingGameMgr::FishingGame2City) {
        FishingGameMgr::FishingGame2City();
    }
}

void UIFishingGame::OnBtnAttackFarDown()
{
    // The state change is asked for even when there is no gauge; a refused change leaves the gauge
    // as it was.
    if (FishingGameSMModule::I().ToAttackState() && m_QteComp) {
        m_QteComp->OnReady();
    }
}

void UIFishingGame::OnBtnAttackFarLongPressInProgress()
{
    // The stage test keeps a gauge that is already running from being started again while the
    // button stays down.
    if (FishingGameSMModule::I().CanStartQte() && m_QteComp && m_QteComp->Stage() != QteStage::Start) {
        m_QteComp->OnStart();
    }
}

void UIFishingGame::OnBtnAttackFarUp()
{
    // The throw reads the gauge before it ends.
    FishingGameSMModule::I().ToIdleState();
    if (m_QteComp) {
        m_QteComp->OnEnd();
    }
}

void UIFishingGame::OnDestroyed()
{
    m_QteComp = nullptr;
    m_RaftHPList.clear();
}

} // namespace Q7::ScriptGame::FishingGame

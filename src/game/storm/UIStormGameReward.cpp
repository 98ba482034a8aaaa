/*
 * Fills the result window of a storm game from the play module's score and repair systems and from
 * the finish data held by StormGameMgr. A refresh draws stars, scores and rewards in turn, while
 * the finish event redraws the rewards alone, so these may arrive after the window has opened. The
 * per-frame update only turns the light behind the stars.
 */
#include "game/storm/UIStormGameReward.h"

#include "base/math/Scalar.h"
#include "base/text/Format.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/text/NumberFormat.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/tips/UITips.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/ScoreSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGamePlayModule.h"
#include "protocol/messages/common.h"
#include "protocol/messages/mini_game.h"
#include "ui/helpers/Clones.h"

#include <cmath>

namespace Q7::ScriptGame::StormGame {

int64_t UIStormGameReward::ResultScore(int32_t survivors, int32_t total, int64_t score)
{
    // Dividing as float keeps the fraction that integer division would drop: 3 of 4 buildings with
    // a score of 1000 give 0.75 * 1000 = 750.
    const float share = static_cast<float>(survivors) / static_cast<float>(total);
    return base::ToInt64(share * static_cast<float>(score));
}

void UIStormGameReward::OnLoad()
{
    V->OnConfirmClick = {this, [] {
                             if (StormGameMgr::Storm2City) {
                                 StormGameMgr::Storm2City();
                             }
                         }};
    V->OnBtnInfoClick = {this, [this] {
                             TipsMgr::I().ShowTips(LocalizationMgr::GetText("LC_MINIGAME_storm_game_rule_title_2"),
                                                   LocalizationMgr::GetText("LC_MINIGAME_storm_game_rule_2"),
                                                   Ref<RectTransform>(RectTransform::Of(*V->GoBtnInfo)), 806);
                         }};
    // The item is the pattern that RefreshRewards hands to SetItemList, so it must not show as a
    // reward of its own.
    V->GoItem->SetActive(false);
    m_RewardItems.clear();
}

void UIStormGameReward::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<TEventStormGameFinishDataUpdate>(this, &UIStormGameReward::RefreshRewards);
}

void UIStormGameReward::OnRefresh()
{
    RefreshStars();
    RefreshContent();
    RefreshRewards();
}

void UIStormGameReward::Update(float deltaTime)
{
    if (V && V->GoLight) {
        // Scaled by the frame time, so the speed does not depend on the frame rate: at 100 degrees
        // a second one turn takes 3.6 seconds.
        V->GoLight->SetLocalEulerAngles(V->GoLight->LocalEulerAngles() + Vector3(0, 0, 100 * deltaTime));
    }
}

void UIStormGameReward::RefreshStars()
{
    const Ptr<ScoreSystem> score = StormGamePlayModule::I().ScoreSystem;
    const int32_t stars = score ? score->Star : 0;
    for (int i = 0; i < V->GoStars->ChildCount(); ++i) {
        if (const Ref<Node> star = V->GoStars->GetChild(i)->Find("Star")) {
            // Indexes start at 0, so 2 stars light children 0 and 1 and hide the rest.
            star->SetActive(i < stars);
        }
    }
    V->GoLight->SetActive(stars > 0);
}

void UIStormGameReward::RefreshContent()
{
    const Ptr<ScoreSystem> score = StormGamePlayModule::I().ScoreSystem;
    const Ptr<RepairSystem> repairs = StormGamePlayModule::I().RepairSystem;
    const int64_t points = score ? base::ToInt64(score->Score) : 0;
    int32_t total = 0;
    // The call fills total besides returning the survivors, so it must run before total is read
    // below.
    const int32_t survivors = repairs ? repairs->GetSurviveBuildingCount(total) : 0;
    V->LabRepairScore->SetText(QEL::Common::FormatNumberThousands(points));
    V->LabBuilding->SetText(Format("{0}/{1}", survivors, total));
    V->LabResultScore->SetText(QEL::Common::FormatNumberThousands(ResultScore(survivors, total, points)));
}

void UIStormGameReward::RefreshRewards()
{
    const Ptr<cspb::MiniGameStormFinishNtf>& finish = StormGameMgr::I().FinishData();
    // A refresh can come before the finish data exists; the list then stays as it is until the
    // event calls this again.
    if (!finish || !V) {
        return;
    }
    UIHelper::SetItemList(finish->rewards, V->GoItem, m_RewardItems,
                          [](const Ref<Node>& cell, const Ptr<cspb::IDVal>& reward) {
                              const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>();
                              if (item && reward) {
                                  item->SetItem(reward->id, reward->val);
                              }
                          });
}

} // namespace Q7::ScriptGame::StormGame

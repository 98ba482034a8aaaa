/*
 * Fills the result popup from the finish message that FishingGameMgr holds, with one cell per
 * reward cloned from a hidden template. The cells are remembered so that the next refresh can
 * destroy them before it builds new ones. Confirming calls the hook that leads back to the city,
 * if one is set.
 */
#include "game/fishing/UIFishingGameReward.h"

#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"

namespace Q7::ScriptGame::FishingGame {

UIFishingGameReward::UIFishingGameReward()
{
    m_WndType = WndType::PopUp;
}

void UIFishingGameReward::OnLoad()
{
    V->OnConfirmBtnClick = {this, &UIFishingGameReward::OnConfirmBtnClick};
    V->GoItem->SetActive(false);
}

void UIFishingGameReward::OnRefresh()
{
    // Old cells go before the message is looked at, so a refresh without a message shows no
    // rewards; title and count then keep their earlier text.
    for (const Ref<Node>& cell : m_Cells) {
        engine::Destroy(cell);
    }
    m_Cells.clear();
    const Ptr<cspb::ForkSharkGameFinishNtf>& ntf = FishingGameMgr::I().GameFinishNtf;
    if (!ntf) {
        return;
    }
    V->TextTitle->SetText(
        QEL::LocalizationMgr::Get(ntf->isWin ? "LC_MINIGAME_fork_game_end_success" : "LC_MINIGAME_fork_game_end_fail"));
    V->CatchCount->SetText(Format("{0}", ntf->foodNum));
    for (const Ptr<cspb::IDVal>& reward : ntf->rewards) {
        if (!reward) {
            continue;
        }
        const Ref<Node> cell = engine::Instantiate(V->GoItem, V->GoItem->Parent());
        cell->SetActive(true);
        // A cell without the item component is still listed below, so that it is destroyed with
        // the others.
        if (const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>()) {
            item->SetItem(reward->id, reward->val);
        }
        m_Cells.push_back(cell);
    }
}

void UIFishingGameReward::OnConfirmBtnClick()
{
    if (FishingGameMgr::FishingGame2City) {
        FishingGameMgr::FishingGame2City();
    }
}

void UIFishingGameReward::OnDestroyed()
{
    m_Cells.clear();
}

} // namespace Q7::ScriptGame::FishingGame

/*
 * Shows the ration menus as a list of reusable items and passes clicks on to UIPopMenuSelectLogic.
 * The logic asks for a number of items through SetListCount, which takes them from a pool, raises
 * the render stream so that the logic fills them, and then makes them visible. A click returns the
 * item's index, which is also the position in the logic's own menu list.
 */
#include "game/management/ration/UIPopMenuSelect.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/management/ration/UIPopMenuSelectLogic.h"
#include "ui/UIHelper.h"

namespace Q7::ScriptGame {

void FoodItemContainer::SetFoodIcon(const std::string& icon)
{
    UIHelper::SetImage(V->QELImageFoodIcon, icon);
}

void FoodItemContainer::SetFoodFaceIcon(const std::string& icon)
{
    UIHelper::SetImage(V->QELImageEmotionIcon, icon);
}

void FoodItemContainer::SetFoodDayTxt(const std::string& text)
{
    V->QELTextDaysText->SetText(text);
}

void FoodItemContainer::SetFoodNameTxt(const std::string& text)
{
    V->QELTextFoodNameText->SetText(text);
}

void FoodItemContainer::SetFoodDesTxt(const std::string& text)
{
    V->QELTextFoodDescText->SetText(text);
}

void FoodItemContainer::SetFoodRssCostTxt(const std::string& text)
{
    V->QELTextCostText->SetText(text);
}

void FoodItemContainer::SetItemCtrState(CtrState state)
{
    V->GoBtnChoose->SetActive(state == CtrState::Normal);
    V->GoChecked->SetActive(state == CtrState::Select);
    // States other than Normal and Select show the lock, so one of the three nodes is active
    // whatever the state.
    V->GoLock->SetActive(state != CtrState::Normal && state != CtrState::Select);
    V->GoLightBg->SetActive(state == CtrState::Select);
}

UIPopMenuSelect::UIPopMenuSelect()
{
    m_WndType = WndType::PopUp;
    // The logic only keeps the pointer and reads its menu table here; it subscribes to the
    // window's streams in OnShown.
    m_Logic = New<UIPopMenuSelectLogic>(this);
}

void UIPopMenuSelect::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIPopMenuSelect::OnCloseClickSelf};
}

void UIPopMenuSelect::OnShown()
{
    m_Logic->OnShown();
}

void UIPopMenuSelect::OnHidden()
{
    m_Logic->OnHidden();
}

void UIPopMenuSelect::OnDestroyed()
{
    // The logic goes first, so that it drops its subscriptions before the streams it listens to
    // are disposed of.
    m_Logic->OnDestroyed();
    m_OnListRender.Dispose();
    m_OnListChildOnClick.Dispose();
    // Moves the shown items into the pool, so that the loop below reaches both groups.
    ReleaseAll();
    for (const Ptr<FoodItemContainer>& item : m_ItemPool) {
        if (item->Root()) {
            engine::Destroy(item->Root());
        }
    }
    m_ItemPool.clear();
}

Ptr<FoodItemContainer> UIPopMenuSelect::TakeItem()
{
    if (!m_ItemPool.empty()) {
        // The item released last is taken first, so the pool does not keep the list order.
        Ptr<FoodItemContainer> item = m_ItemPool.back();
        m_ItemPool.pop_back();
        return item;
    }
    return UIContainer::CreatContainer<FoodItemContainer>(V->GoContent);
}

void UIPopMenuSelect::ReleaseAll()
{
    for (const Ptr<FoodItemContainer>& item : m_ItemList) {
        item->SetEnable(false);
        m_ItemPool.push_back(item);
    }
    m_ItemList.clear();
}

void UIPopMenuSelect::SetListCount(std::int32_t length)
{
    // Releasing first lets the old items serve again: going from 5 items to 3 creates none and
    // leaves 2 disabled in the pool.
    ReleaseAll();
    for (std::int32_t i = 0; i < length; ++i) {
        const Ptr<FoodItemContainer> item = TakeItem();
        m_ItemList.push_back(item);
        // Pooled items come back in another order and remain children of the same node, so the
        // place has to be set anew.
        item->Root()->SetSiblingIndex(i);
        // A reused item may still carry the index of its former place, so the handler is replaced,
        // with i captured by value.
        item->V->OnBtnChooseClick = {this, [this, i] { m_OnListChildOnClick.OnNext(i); }};
        // Filled before it is enabled, so that the texts of its former use do not show.
        m_OnListRender.OnNext(i, item.Get());
        item->SetEnable(true);
    }
}

void UIPopMenuSelect::SetDayTxt(const std::string& text)
{
    V->QELTextText->SetText(text);
}

Ref<RectTransform> UIPopMenuSelect::TryGetFocusListItemById(const std::string& listPath, int targetCfgId)
{
    const int index = m_Logic->TryGetFocusListItemById(listPath, targetCfgId);
    // Covers -1 for an unlisted menu as well as a call made before the list has been built.
    if (index < 0 || static_cast<std::size_t>(index) >= m_ItemList.size()) {
        return nullptr;
    }
    const Ref<Node> root = m_ItemList[static_cast<std::size_t>(index)]->Root();
    return root ? root->GetComponent<RectTransform>() : nullptr;
}

} // namespace Q7::ScriptGame

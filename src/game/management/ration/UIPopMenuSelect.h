/*
 * Declares the menu choice: a view for one menu item, the container that fills it, and the window
 * that holds the list. The logic reaches both through the interfaces of RationViews.h, so it
 * handles neither nodes nor the pool. Items move between a shown list and a pool, and two streams
 * carry the item index, one to have an item filled and one to report a click.
 */
#pragma once

#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "game/management/ration/RationViews.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {

class UIPopMenuSelectLogic;

struct FoodItemContainerView : UIView
{
    FoodItemContainerView() : UIView("RationCenter/Container/FoodItemContainer") {}

    UIBind<Node> GoChecked{this, "Checked"};
    UIBind<Node> GoBtnChoose{this, "BtnChoose"};
    UIBind<Node> GoLock{this, "Lock"};
    // Shown together with Checked, for the selected menu alone.
    UIBind<Node> GoLightBg{this, "LightBg"};
    UIBind<QELText> QELTextFoodNameText{this, "FoodNameText"};
    UIBind<QELText> QELTextFoodDescText{this, "FoodDescText"};
    UIBind<QELImage> QELImageEmotionIcon{this, "EmotionIcon"};
    // Empty for the current menu; for the others, the change in days, with colour tags around it.
    UIBind<QELText> QELTextDaysText{this, "DaysText"};
    UIBind<QELText> QELTextCostText{this, "CostText"};
    UIBind<QELImage> QELImageFoodIcon{this, "FoodIcon"};
    UIClick OnBtnChooseClick{this, "Group/BtnChoose"};
};

/// One menu of the menu choice.
class FoodItemContainer final : public UIContainerOf<FoodItemContainerView>, public IUIPopMenuSelectContainerView
{
public:
    void SetFoodIcon(const std::string& icon) override;
    void SetFoodFaceIcon(const std::string& icon) override;
    void SetFoodDayTxt(const std::string& text) override;
    void SetFoodNameTxt(const std::string& text) override;
    void SetFoodDesTxt(const std::string& text) override;
    void SetFoodRssCostTxt(const std::string& text) override;
    void SetItemCtrState(CtrState state) override;
};

struct UIPopMenuSelectView : UIView
{
    UIPopMenuSelectView() : UIView("RationCenter/UIPopMenuSelect") {}

    UIBind<QELText> QELTextText{this, "DayText"};
    // Parent of the items that TakeItem creates, the pooled ones included.
    UIBind<Node> GoContent{this, "windowRoot/Body/contentBg/FoodList/Viewport/Content"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
};

/// The choice of the ration menu, opened from the ration centre and from the HUD's food alert. Main thread only.
class UIPopMenuSelect final : public UIWndOf<UIPopMenuSelectView>, public IUIPopMenuSelectView
{
public:
    UIPopMenuSelect();

    const Ptr<UIPopMenuSelectLogic>& Logic() const { return m_Logic; }
    // In display order. This is the live list, which SetListCount empties and refills, so do not
    // walk it across a refresh.
    const std::vector<Ptr<FoodItemContainer>>& Items() const { return m_ItemList; }
    std::size_t PooledCount() const { return m_ItemPool.size(); }

    // Carries the index and a plain pointer to the item to fill. Use the pointer during the call
    // and do not keep it, since the item may stand for another index after the next refresh.
    const engine::Observable<std::int32_t, IUIPopMenuSelectContainerView*>& OnListRender() const override
    {
        return m_OnListRender;
    }
    const engine::Observable<std::int32_t>& OnListClick() const override { return m_OnListChildOnClick; }
    // Raises OnListRender while it runs, so the listener must have subscribed beforehand.
    void SetListCount(std::int32_t length) override;
    void SetDayTxt(const std::string& text) override;

    // Gives null when the menu is not listed or its item has not been built yet.
    Ref<RectTransform> TryGetFocusListItemById(const std::string& listPath, int targetCfgId) override;

protected:
    void OnLoad() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Takes the item out of the pool or creates one. The caller must add it to m_ItemList, or
    // neither ReleaseAll nor OnDestroyed will find it.
    Ptr<FoodItemContainer> TakeItem();
    void ReleaseAll();

    // An item is in the pool or in m_ItemList, not in both; the pooled ones are disabled.
    std::vector<Ptr<FoodItemContainer>> m_ItemPool;
    std::vector<Ptr<FoodItemContainer>> m_ItemList;
    Ptr<UIPopMenuSelectLogic> m_Logic;
    engine::Subject<std::int32_t, IUIPopMenuSelectContainerView*> m_OnListRender;
    engine::Subject<std::int32_t> m_OnListChildOnClick;
};

} // namespace Q7::ScriptGame

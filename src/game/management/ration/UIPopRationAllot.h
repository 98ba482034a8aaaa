/*
 * Declares the pop-up that puts workers into one building's slots: the data it opens with, the
 * nodes and buttons it binds, and the window itself. The window offers slot drawing, slot taps,
 * remove taps and the fill button as streams, which UIPopRationAllotLogic subscribes to in its
 * constructor. The logic answers through SetListCount and SetWorkerNumTxt, so control runs from a
 * click to a stream to the logic and back through those two calls.
 */
#pragma once

#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "game/management/ration/RationViews.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

class UIAllotBorderItemContainer;
class UIPopRationAllotLogic;
class UIPopWorkerSelectContainer;

struct UIPopRationAllotData : UIData
{
    /// The building whose workers are allotted.
    std::int64_t TargetId = 0;
    /// A `WorkerWorkType` value.
    std::int32_t WorkType = 0;
};

struct UIPopRationAllotView : UIView
{
    UIPopRationAllotView() : UIView("RationCenter/UIPopRationAllot") {}

    UIBind<Node> GoList{this, "contentBg/List"};
    UIBind<Node> GoPopContainer{this, "contentBg/PopContainer"};
    UIBind<QELText> QELTextText{this, "contentBg/Text"};
    UIClick OnC_BtnLargeGreenClick{this, "windowRoot/Body/contentBg/C_BtnLargeGreen"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
};

/// Five worker slots of one building and work type, a picker of free workers and a button that fills every free slot.
/// It is made anew for every showing. Main thread only.
class UIPopRationAllot final : public UIWndOf<UIPopRationAllotView, UIPopRationAllotData>, public IUIPopRationAllotView
{
public:
    // Fixed whatever the building's level: slots beyond the level's worker count are drawn locked.
    // With 3 workers allowed, indexes 3 and 4 are locked.
    static constexpr int SlotCount = 5;

    UIPopRationAllot();

    const Ptr<UIPopRationAllotLogic>& Logic() const { return m_Logic; }
    const Ptr<UIPopWorkerSelectContainer>& PopContainer() const { return m_PopContainer; }
    const std::vector<Ptr<UIAllotBorderItemContainer>>& Items() const { return m_ItemList; }

    // Carries a zero-based slot index and the slot to fill. The logic fills the slot within the
    // call and keeps no pointer to it.
    const engine::Observable<std::int32_t, UIAllotBorderItemContainer*>& OnListRender() const override
    {
        return m_OnListRender;
    }
    const engine::Observable<std::int32_t>& OnListItemClick() const override { return m_OnListItemClick; }
    // Backed by the cancel subject, despite the different name.
    const engine::Observable<std::int32_t>& OnListItemDelClick() const override { return m_OnListItemCancelClick; }
    const engine::Observable<>& OnAllotBtnClick() const override { return m_OnAllotBtnClick; }
    void SetListCount() override;
    void SetWorkerNumTxt(const std::string& text) override;

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    Ptr<UIPopWorkerSelectContainer> m_PopContainer;
    Ptr<UIPopRationAllotLogic> m_Logic;
    std::vector<Ptr<UIAllotBorderItemContainer>> m_ItemList;
    engine::Subject<std::int32_t, UIAllotBorderItemContainer*> m_OnListRender;
    engine::Subject<std::int32_t> m_OnListItemClick;
    engine::Subject<std::int32_t> m_OnListItemCancelClick;
    engine::Subject<> m_OnAllotBtnClick;
    std::int64_t m_TargetId = 0;
    std::int32_t m_WorkType = 0;
};

} // namespace Q7::ScriptGame

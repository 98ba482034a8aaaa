/*
 * Splits the schedule window into a view interface, the logic behind it and the window that
 * implements the interface. The window owns the logic and forwards its show, hide and destroy
 * calls; the logic keeps a plain pointer back. Slots are filled by a round trip: the logic calls
 * FreshItems, the window emits each slot through OnItemRender, and the logic's handler writes the
 * texts through IItem. The logic must therefore be subscribed before it asks for fresh items.
 */
#pragma once

#include "engine/streams/CompositeDisposable.h"
#include "engine/streams/Disposable.h"
#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"
#include "ui/window/UIWndCtr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

// What the logic needs from the window, so that it works without knowing the widgets or the
// prefab.
class IUIWorkerScheduleView
{
public:
    class IItem
    {
    public:
        virtual ~IItem() = default;

        virtual void SetNameTxt(const std::string& text) = 0;
        virtual void SetDesTxt(const std::string& text) = 0;
        virtual void SetStartTimeTxt(const std::string& text) = 0;
        virtual void SetEndTimeTxt(const std::string& text) = 0;
        virtual void SetIcon(const std::string& icon) = 0;
    };

    virtual ~IUIWorkerScheduleView() = default;

    virtual const engine::Observable<int, IItem*>& OnItemRender() const = 0;
    /// (i, item i) for the four slots in order.
    virtual void FreshItems() = 0;
    // Both limits and the amount are in minutes of the day. Set the range first, so that the
    // amount is not measured against the old one.
    virtual void SetSliderMinMax(int min, int max) = 0;
    virtual void SetSliderAmount(int amount) = 0;
};

/// The day's parts from the one the clock is in: which comes when, and how far the current one has gone.
class UIWorkerScheduleLogic final : public UIWndCtr
{
public:
    // `view` is not owned and must stay valid until OnDestroyed, which clears the pointer.
    explicit UIWorkerScheduleLogic(IUIWorkerScheduleView* view);

    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;
    void OnRegisterEvents() override;
    void OnUnRegisterEvents() override;

    void RefreshAll();

private:
    void FindCurrent();
    void SetBar();
    // `index` is the slot, not the table row; m_PointerIndex is added to get the row.
    void OnItemRender(int index, IUIWorkerScheduleView::IItem* item) const;

    IUIWorkerScheduleView* m_View;
    std::vector<std::int32_t> m_ConfigIdList;
    // Position in m_ConfigIdList, not a row id. It starts at 0, which also serves when no row has
    // matched the hour yet.
    int m_PointerIndex = 0;
    // Replaced on each refresh that finds its row, and disposed on hide and on destroy.
    engine::Disposable m_timer;
    engine::Disposable m_ItemRenderDis;
};

struct UIWorkerScheduleView : UIView
{
    UIWorkerScheduleView() : UIView("Worker/Prefab/UIWorkerSchedule") {}

    UIBind<QELSlider> SliderProgressBar{this, "ProgressBar"};
// Makes the five widgets of one slot. `n` is pasted onto the member names, and `path` has to be a
// string literal, because it is joined to the literal beside it.
#define Q7_SCHEDULE_SLOT(n, path)                                                                                      \
    UIBind<QELText> QELTextTextName##n{this, path "/TextName"};                                                        \
    UIBind<QELText> QELTextTextDesc##n{this, path "/TextDesc"};                                                        \
    UIBind<QELText> QELTextTextStartTime##n{this, path "/TextStartTime"};                                              \
    UIBind<QELText> QELTextTextEndTime##n{this, path "/TextEndTime"};                                                  \
    UIBind<QELImage> QELImageIcon##n{this, path "/Icon"};
    // The empty first argument leaves the names without a suffix: this slot gets QELTextTextName
    // at "Part0/TextName", the next one QELTextTextName1 at "Part1/TextName".
    Q7_SCHEDULE_SLOT(, "Part0")
    Q7_SCHEDULE_SLOT(1, "Part1")
    Q7_SCHEDULE_SLOT(2, "Part2")
    Q7_SCHEDULE_SLOT(3, "Part3")
#undef Q7_SCHEDULE_SLOT
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
};

/// The work and rest of the day, fixed by the designers and the server; it changes nothing.
class UIWorkerSchedule final : public UIWndOf<UIWorkerScheduleView>, public IUIWorkerScheduleView
{
public:
    // One slot's widgets behind the IItem setters. The refs are empty until OnLoad fills them.
    struct Item final : IItem
    {
        Ref<QELText> Name;
        Ref<QELText> Desc;
        Ref<QELText> Start;
        Ref<QELText> End;
        Ref<QELImage> Icon;

        void SetNameTxt(const std::string& text) override { Name->SetText(text); }
        void SetDesTxt(const std::string& text) override { Desc->SetText(text); }
        void SetStartTimeTxt(const std::string& text) override { Start->SetText(text); }
        void SetEndTimeTxt(const std::string& text) override { End->SetText(text); }
        void SetIcon(const std::string& icon) override;
    };

    UIWorkerSchedule();

    const Ptr<UIWorkerScheduleLogic>& Logic() const { return m_Logic; }

    const engine::Observable<int, IItem*>& OnItemRender() const override { return m_OnItemRender; }
    void FreshItems() override;
    void SetSliderMinMax(int min, int max) override;
    void SetSliderAmount(int amount) override;

protected:
    void OnLoad() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Fixed in size, so the item pointers sent through m_OnItemRender stay valid as long as the
    // window does.
    std::array<Item, 4> m_Items;
    engine::Subject<int, IItem*> m_OnItemRender;
    Ptr<UIWorkerScheduleLogic> m_Logic;
};

} // namespace Q7::ScriptGame

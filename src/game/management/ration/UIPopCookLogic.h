#pragma once

#include "engine/streams/CompositeDisposable.h"
#include "game/Fwd.h"
#include "ui/window/UIWndCtr.h"

#include <cstdint>

namespace Q7::ScriptGame {

class IUIPopCookView;

/// The cook pop-up: how many portions to cook, within what the materials allow and the store has room for. Its
/// controls are heard from its making until it hides, so each showing needs a new pop-up.
class UIPopCookLogic final : public UIWndCtr
{
public:
    explicit UIPopCookLogic(IUIPopCookView* view);

    void OnDestroyed() override;
    void OnRegisterEvents() override;
    void OnUnRegisterEvents() override;
    void OnShown() override;
    void OnHidden() override;

    std::int32_t SelectedFoodNum() const { return m_SelectNewAddFoodNum; }
    std::int32_t MatCookMaxFoodNum() const { return m_MatCookMaxFoodNum; }

    void FreshAll();

private:
    void FreshData();
    void FreshTitle();
    void FreshStatic();
    void FreshSlider();
    void OnSliderValueChange(std::int32_t value);
    /// The intervals that the batches take with the kitchen's cooks; one batch an interval without any.
    static std::int64_t RoundsOf(std::int64_t batches);
    void OnSureBtnClick();
    void OnMaxBtnClick();
    void OnAutoCookBtnClick();
    void OnAddBtnClick();
    void OnRemoveBtnClick();

    IUIPopCookView* m_View;
    engine::CompositeDisposable m_Disposables;
    std::int32_t m_CurFoodNum = 0;
    std::int32_t m_MatCookMaxFoodNum = 0;
    std::int32_t m_SelectNewAddFoodNum = -1;
    std::int32_t m_FoodLimitNum = 0;
    /// Sent with the cooking request; nothing sets it.
    bool m_IsAutoCook = false;
};

} // namespace Q7::ScriptGame

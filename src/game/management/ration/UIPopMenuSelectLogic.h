#pragma once

#include "engine/streams/CompositeDisposable.h"
#include "game/Fwd.h"
#include "ui/window/UIWndCtr.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

class IUIPopMenuSelectContainerView;
class IUIPopMenuSelectView;

/// The choice of the ration menu: every menu with its cost and how many days more or fewer the food would last.
class UIPopMenuSelectLogic final : public UIWndCtr
{
public:
    explicit UIPopMenuSelectLogic(IUIPopMenuSelectView* view);

    void OnDestroyed() override;
    void OnRegisterEvents() override;
    void OnUnRegisterEvents() override;
    void OnShown() override;
    void OnHidden() override;
    /// The list index of a menu, -1 when it is not listed.
    int TryGetFocusListItemById(const std::string& listPath, int targetCfgId) override;

    void FreshAll();

private:
    void FreshList();
    void OnListItemRender(std::int32_t index, IUIPopMenuSelectContainerView* item);
    void OnListClick(std::int32_t index);
    std::int32_t DaysOf(std::int32_t menu) const;

    IUIPopMenuSelectView* m_View;
    std::vector<std::int32_t> m_MenuList;
    std::int32_t m_SelectId = 0;
    engine::CompositeDisposable m_Disposables;
    std::int32_t m_SelectDayNum = 0;
    std::int64_t m_CurFoodNum = 0;
    std::int32_t m_CurWorkerNum = 0;
};

} // namespace Q7::ScriptGame

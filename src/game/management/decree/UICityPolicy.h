#pragma once

#include "game/Fwd.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

struct UICityPolicyView : UIView
{
    UICityPolicyView() : UIView("CityPolicy/Prefab/UICityPolicy") {}

    UIBind<QELLoopListView> List{this, "contentBg/List"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
};

/// The decree list of the city hall: every decree, and last the music of the square. While it is open the HUD
/// hides. Main thread only.
class UICityPolicy final : public UIWndOf<UICityPolicyView>
{
public:
    UICityPolicy();

    const std::vector<std::int32_t>& DecreeCfgIdList() const { return m_DecreeCfgIdList; }
    /// Puts the running or chosen music decree last, and draws the shown items again.
    void FreshList();

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void OnHidden() override;

private:
    Ref<QELLoopListViewItem> OnGetItemByIndex(QELLoopListView& list, int index);
    void OpenChangeMusic();

    std::vector<std::int32_t> m_DecreeCfgIdList;
    std::int32_t m_CurMusicPolicyId = 0;
    /// Whether this window hid the HUD, which it then shows again.
    bool m_HidHud = false;
};

} // namespace Q7::ScriptGame

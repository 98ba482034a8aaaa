#pragma once

#include "game/Fwd.h"
#include "game/exploration/ExplorationMgr.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <vector>

namespace Q7::ScriptGame::Exploration {

struct ExplorationPackageContView : UIView
{
    ExplorationPackageContView() : UIView("Exploration/Prefab/ExplorationPackageCont") {}

    UIBind<Node> GoRoot{this, ""};
    UIBind<Node> GoMask{this, "Mask"};
    UIBind<Node> GoPackageRoot{this, "PackageRoot"};
    UIBind<QELText> ZADTextTitle{this, "PackageRoot/ZADTextTitle"};
    UIBind<QELLoopListView> LoopListScrollView{this, "PackageRoot/Items"};
    UIBind<Node> GoAnchor{this, "PackageRoot/Anchor"};
    UIBind<Node> RightAnchorImg{this, "PackageRoot/RightAnchorImg"};
};

/// A pop-up of reward items in rows of four: a team's backpack beside its row of the HUD, or the rewards of a dive
/// depth. The list belongs to the caller until a tap on the mask hands it back. Main thread only.
class ExplorationPackageCont final : public UIContainerOf<ExplorationPackageContView>
{
public:
    static constexpr int m_ItemCountPerRow = 4;

    void ShowRewardPopUp(std::vector<PackageItemInfo> list, const Ref<RectTransform>& parentTran,
                         bool isForExplorationTeam);
    void OnMaskClick();
    bool IsShown() const;
    const std::vector<PackageItemInfo>& Items() const { return m_packageItemList; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnDestroyed() override;

private:
    Ref<QELLoopListViewItem> OnGetItemByIndex(QELLoopListView& listView, int index);
    void SetTeamPackagePos(const Ref<RectTransform>& target);
    void SetRewardPos(const Ref<RectTransform>& parent);
    /// Places the pop-up above the item, or below it near the screen's top; returns where the arrow points.
    Vector3 SetPopupPos(const Ref<RectTransform>& targetTran, bool& isTopOfItem);
    void SetAnchorPos(bool isTopOfItem, Vector3 anchorWorldPos);

    std::vector<PackageItemInfo> m_packageItemList;
};

} // namespace Q7::ScriptGame::Exploration

#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace XCfg {
struct Rss;
} // namespace XCfg

namespace Q7::ScriptGame {

class UIRssInventoryContainer;

struct UIRssInventoryView : UIView
{
    UIRssInventoryView() : UIView("PlayerAsset/UIRssInventory") {}

    UIBind<Node> Content{this, "contentBg/Area/Content"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
    UIClick OnBtnInfoClick{this, "windowRoot/Body/contentBg/Area/Title/BtnInfo"};
};

/// What the player owns of each resource, one row each. The counts are those of the opening. Main thread only.
class UIRssInventory final : public UIWndOf<UIRssInventoryView>
{
public:
    UIRssInventory();

    /// The resources that the inventory lists, in table order.
    static std::vector<Ptr<XCfg::Rss>> ListedRss();

    const std::vector<Ptr<UIRssInventoryContainer>>& Rows() const { return m_RssList; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void ClearRows();

    std::vector<Ptr<UIRssInventoryContainer>> m_RssList;
};

struct UIRssInventoryDetailView : UIView
{
    UIRssInventoryDetailView() : UIView("PlayerAsset/UIRssInventoryDetail") {}

    UIBind<Node> GoItem{this, "contentBg/Rows/Item", false};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
};

/// Per resource, the amount that is safe and the amount that is not. Main thread only.
class UIRssInventoryDetail final : public UIWndOf<UIRssInventoryDetailView>
{
public:
    UIRssInventoryDetail();

protected:
    void OnLoad() override;
    void OnRefresh() override;

private:
    std::vector<Ref<Node>> m_Items;
};

} // namespace Q7::ScriptGame

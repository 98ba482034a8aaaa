#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <cstdint>

namespace Q7::ScriptGame {

struct UIRssInventoryContainerView : UIView
{
    UIRssInventoryContainerView() : UIView("PlayerAsset/UIRssInventoryContainer") {}

    UIBind<QELImage> Icon{this, "Icon"};
    UIBind<QELText> Count{this, "Count"};
    UIBind<QELText> Cost{this, "Cost"};
    UIBind<Node> SwitchButton{this, "SwitchButton", false};
    UIClick OnBtnAddClick{this, "BtnAdd"};
    UIClick OnBtnAlertClick{this, "BtnAlert"};
};

/// One row of the resource inventory: the resource's icon and the amount that the player owns. Main thread only.
class UIRssInventoryContainer final : public UIContainerOf<UIRssInventoryContainerView>
{
public:
    /// A row of that resource under `parent`, shown; none, after a logged error, when its template cannot be made.
    static Ptr<UIRssInventoryContainer> Create(const Ref<Node>& parent, std::int64_t rssId);

    void SetRssInfo();
    std::int64_t RssID() const { return m_RssID; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnDestroyed() override;

private:
    std::int64_t m_RssID = 0;
};

} // namespace Q7::ScriptGame

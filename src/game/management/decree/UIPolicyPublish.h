#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>

namespace Q7::ScriptGame {

struct UIPolicyPublishData : UIData
{
    std::int32_t PolicyId = 0;
};

struct UIPolicyPublishView : UIView
{
    UIPolicyPublishView() : UIView("CityPolicy/Prefab/UIPolicyPublish") {}

    UIBind<QELText> Title{this, "windowRoot/Body/titleBg/Title"};
    UIBind<QELImage> Picture{this, "contentBg/Picture/Image"};
    UIBind<QELText> Desc{this, "contentBg/Desc"};
    UIBind<Node> GoCostIcon{this, "contentBg/Cost"};
    UIBind<QELImage> CostIcon{this, "contentBg/Cost/Icon"};
    UIBind<QELText> CostNum{this, "contentBg/Cost/Amount"};
    UIBind<QELText> CdText{this, "contentBg/Cd/CdText"};
    UIBind<Node> GoOkButton{this, "contentBg/OkButton"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
    UIClick OnOkButtonClick{this, "contentBg/OkButton"};
};

/// Publishes one decree: its picture, text, cost and cooldown, and the button that pays for it. Each opening loads
/// the window anew, so that it always shows and pays for the decree it was opened for. Main thread only.
class UIPolicyPublish final : public UIWndOf<UIPolicyPublishView, UIPolicyPublishData>
{
public:
    UIPolicyPublish();

    std::int32_t PolicyId() const { return m_PolicyId; }

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;

private:
    void Publish();
    /// The answer of the server, heard only while the window exists.
    void OnPublished(std::int32_t policyId);

    std::int32_t m_PolicyId = 0;
};

} // namespace Q7::ScriptGame

#pragma once

#include "game/Fwd.h"
#include "ui/view/UILoopListItemContainer.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>

namespace XCfg {
struct Policy;
} // namespace XCfg

namespace Q7::ScriptGame {

struct PolicyItemWidget : UILoopListItemWidget
{
    PolicyItemWidget() : UILoopListItemWidget("CityPolicy/Prefab/PolicyItem") {}

    UIBind<QELImage> Icon{this, "IconBg/PolicyIcon"};
    UIBind<QELText> Title{this, "Texts/Title"};
    UIBind<QELText> Effect{this, "Texts/Effect"};
    UIBind<Node> GoStatus{this, "Status"};
    UIBind<QELText> StatusText{this, "Status/StatusText"};
    UIBind<QELText> LeftTime{this, "Status/LeftTime"};
    UIBind<Node> GoPublished{this, "Published"};
    UIBind<QELText> PublishedText{this, "Published/PublishedText"};
    UIBind<Node> GoLock{this, "Lock"};
    UIBind<Node> GoCondition{this, "Condition", false};
    UIBind<QELText> ConditionText{this, "Condition/ConditionText"};
    UIBind<Node> GoButton{this, "Button"};
    UIBind<Node> GoSwitch{this, "Switch", false};
    UIClick OnButtonClick{this, "Button"};
    UIClick OnSwitchClick{this, "Switch"};
};

/// One decree of the decree list: what it does, whether it is locked, running or cooling down, and its publish
/// button; the music decree also has the switch that opens the record player. Main thread only.
class PolicyItem final : public UILoopListItemContainerOf<PolicyItemWidget>
{
public:
    void SetPolicyInfo(const Ptr<XCfg::Policy>& row, Action<> onMusicChange);
    /// Shows the time left until `t`, server ms; false, with the publish button shown, once less than a second is left.
    bool RefreshTime(std::int64_t t);

    std::int32_t PolicyId() const { return m_PolicyId; }

    void OnLoad(const Ref<QELLoopListView>& list, const Ref<QELLoopListViewItem>& item) override;
    void OnShow(const Ref<QELLoopListViewItem>& item) override;
    void OnUpdate(const Ref<QELLoopListViewItem>& item) override;
    void OnRecyle(const Ref<QELLoopListViewItem>& item) override;

private:
    void SetBaseInfo(const Ptr<XCfg::Policy>& row);
    void ShowStatus(const std::string& key);
    void OpenPublish();
    void ClearState();

    std::int32_t m_PolicyId = 0;
    std::int64_t m_EndTime = 0;
    std::int64_t m_CoolTime = 0;
    Ref<QELLoopListView> m_listView;
    Action<> m_OnMusicChange;
};

} // namespace Q7::ScriptGame

#pragma once

#include "engine/scene/Component.h"
#include "game/kit/redpoint/RedPointNode.h"

#include <string>

namespace QEL::UI {
class QELImage;
class QELSwitchButton;
class QELText;
} // namespace QEL::UI

namespace Q7::ScriptGame {

/// A badge on a button, tab or cell: it binds to a path of the badge tree and shows the node's value as its display
/// type asks. Marks are shown and hidden by their scale, never by deactivation. Main thread only.
class RedPointUnit final : public Component
{
public:
    static void RegisterType();

    void SetRedPointPath(std::string redPointPath, RedPointType redPointType);
    void SetRedPointCaculateFunc(std::string redPointPath, RedPointNode::CalculateFunc calculateFunc);
    void SetRedPointValue(int value);
    void SetRedPointShow(bool isShow);
    bool IsShow() const { return m_IsShow; }
    void Refresh();
    void MarkDirty();
    /// Moves this badge's own binding to another path.
    void ReBindRedPoint(const std::string& oldRedPointPath, const std::string& newRedPointPath);
    void HideRedPoint();
    void SwitchRedPointType();
    void RefreshRedPointUnit(const std::string& redPointName, int value, RedPointType redPointType);

    RedPointType m_RedPointType = RedPointType::RED;
    std::string m_RedPointNodePath;
    Ref<QELImage> m_RedPointRedImg;
    Ref<QELImage> m_RedPointNewImg;
    Ref<QELImage> m_RedPointHotImg;
    Ref<QELImage> m_RedPointFloatImg;
    Ref<QELText> m_RedPointText;
    bool m_IsTabRedPoint = false;
    Ref<QELSwitchButton> m_IsTabSwtichBtn;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitRedPoint();
    void Redraw(int value);
    void OnTabChanged(bool oldState, bool newState);
    static void SetShown(const Ref<Node>& mark, bool shown);
    Ref<Node> NumberNode() const;

    Ref<RedPointNode> m_RedPointNode;
    RedPointNode::CalculateFunc m_CalculateFunc;
    RedPointNode::RefreshCallback m_Callback;
    bool m_Init = false;
    bool m_IsShow = true;
};

} // namespace Q7::ScriptGame

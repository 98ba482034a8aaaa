/*
 * Draws one tree node's value as a mark on screen: an image, or a number with its frame. A path
 * from the reflected field is bound in Start, one from code in SetRedPointPath or
 * SetRedPointCaculateFunc, and both lead to InitRedPoint. From then on the node calls
 * RefreshRedPointUnit, and Redraw picks the mark by the badge's own type. m_IsShow overrides the
 * value, and m_Init keeps InitRedPoint from binding twice.
 */
#include "game/kit/redpoint/RedPointUnit.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "ui/widgets/buttons/QELSwitchButton.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame {

void RedPointUnit::RegisterType()
{
    ReflectEnum<RedPointType>("RedPointType", {{"NONE", RedPointType::NONE},
                                               {"RED", RedPointType::RED},
                                               {"NUMBER", RedPointType::NUMBER},
                                               {"NEW", RedPointType::NEW},
                                               {"HOT", RedPointType::HOT},
                                               {"FLOAT", RedPointType::FLOAT}});
    Reflect<RedPointUnit, Component>("RedPointUnit")
        .Field("RedPointType", &RedPointUnit::m_RedPointType)
        .Field("RedPointNodePath", &RedPointUnit::m_RedPointNodePath)
        .Field("RedPointRedImg", &RedPointUnit::m_RedPointRedImg)
        .Field("RedPointNewImg", &RedPointUnit::m_RedPointNewImg)
        .Field("RedPointHotImg", &RedPointUnit::m_RedPointHotImg)
        .Field("RedPointFloatImg", &RedPointUnit::m_RedPointFloatImg)
        .Field("RedPointText", &RedPointUnit::m_RedPointText)
        .Field("IsTabRedPoint", &RedPointUnit::m_IsTabRedPoint)
        .Field("IsTabSwtichBtn", &RedPointUnit::m_IsTabSwtichBtn);
}

void RedPointUnit::SetShown(const Ref<Node>& mark, bool shown)
{
    // Marks are hidden by zero scale, which leaves their active state alone. A mark that is not
    // assigned is skipped.
    if (mark) {
        mark->SetLocalScale(shown ? Vector3::One : Vector3::Zero);
    }
}

Ref<Node> RedPointUnit::NumberNode() const
{
    // The text's parent is scaled, so whatever surrounds the number disappears with it.
    return m_RedPointText ? m_RedPointText->GetNode()->Parent() : Ref<Node>();
}

void RedPointUnit::Start()
{
    // An unset path has to be stopped here, because GetRedPointNode throws for an empty one. A
    // badge already bound from code passes through InitRedPoint without effect.
    if (!m_RedPointNodePath.empty()) {
        InitRedPoint();
    }
}

void RedPointUnit::OnEnable()
{
    // Draws the node's current value again on enabling. Before the first binding there is no node
    // to read.
    if (!m_RedPointNodePath.empty() && m_RedPointNode && m_IsShow) {
        Redraw(m_RedPointNode->Value);
    }
}

void RedPointUnit::OnDestroy()
{
    // Only this badge's own callback goes, and only while the tree that holds it exists: the node's whole list took
    // the other badges of the path with it, which stayed on screen and never redrew again.
    if (m_RedPointNode && RedPointMgr::I().HasTree()) {
        m_RedPointNode->UnBind(m_Callback);
    }
    m_RedPointNode = nullptr;
}

void RedPointUnit::SetRedPointPath(std::string redPointPath, RedPointType redPointType)
{
    m_RedPointNodePath = std::move(redPointPath);
    m_RedPointType = redPointType;
    // Redraw touches only the mark of the current type, so the marks of the former type must be
    // hidden first.
    SwitchRedPointType();
    InitRedPoint();
}

void RedPointUnit::SetRedPointCaculateFunc(std::string redPointPath, RedPointNode::CalculateFunc calculateFunc)
{
    m_RedPointNodePath = std::move(redPointPath);
    m_CalculateFunc = std::move(calculateFunc);
    InitRedPoint();
    // InitRedPoint binds without a function, which clears the node's, so it is set after that
    // call. On a badge that was already bound, the function is stored but not run until MarkDirty.
    if (m_RedPointNode) {
        m_RedPointNode->SetCalculateFunc(m_CalculateFunc);
    }
}

void RedPointUnit::InitRedPoint()
{
    // One binding per badge: once bound, a new path takes effect through ReBindRedPoint, not here.
    if (m_Init) {
        return;
    }
    if (!m_Callback) {
        // Kept as a member because UnBind finds the callback by equality.
        m_Callback = {this, &RedPointUnit::RefreshRedPointUnit};
    }
    RedPointMgr& mgr = RedPointMgr::I();
    m_RedPointNode = mgr.BindRedPoint(m_RedPointNodePath, m_RedPointType, m_Callback);
    // A window that came in after its run ended, its load late, finds no tree: the badge shows nothing and binds when
    // it is given its path again.
    if (!m_RedPointNode) {
        Redraw(0);
        return;
    }
    // Set only after a successful binding, so an attempt without a tree can be repeated.
    m_Init = true;
    if (m_CalculateFunc) {
        mgr.ChangeValue(m_RedPointNodePath, m_CalculateFunc());
    }
    // Fills the node's path cache while the tree's root exists and can be left out of the path.
    static_cast<void>(m_RedPointNode->FullPath());
    // Binding calls no callback, so a value already in the node has to be drawn here. It is read
    // back because a node with children holds a total, not just the calculated share.
    Redraw(mgr.GetValue(m_RedPointNodePath));
    if (m_IsTabRedPoint && m_IsTabSwtichBtn) {
        m_IsTabSwtichBtn->OnValueChanged.Add(this, &RedPointUnit::OnTabChanged);
    }
}

void RedPointUnit::OnTabChanged(bool oldState, bool newState)
{
    // Leaving the tab counts its badges as seen. The clearing comes before the badge is shown
    // again, so a leaf is redrawn with 0 and not with its old value.
    if (oldState && !newState) {
        RedPointMgr::I().ClearNode(m_RedPointNodePath);
    }
    SetRedPointShow(!newState);
}

void RedPointUnit::SetRedPointValue(int value)
{
    // The node's callback does the drawing, and only if the value differs.
    if (m_Init) {
        if (m_RedPointNode) {
            m_RedPointNode->ChangeValue(value);
        }
        return;
    }
    // Reached when ReBindRedPoint made the binding without InitRedPoint. Setting m_Init stops a
    // later Start from adding the callback a second time.
    if (m_RedPointNode) {
        m_Init = true;
        m_RedPointNode->ChangeValue(value);
        Redraw(value);
    }
}

void RedPointUnit::SetRedPointShow(bool isShow)
{
    // Stays in force until the next call: values that arrive while hidden are not drawn, but the
    // node keeps them and they are read when the badge is shown.
    m_IsShow = isShow;
    if (!isShow) {
        HideRedPoint();
    } else if (m_RedPointNode) {
        Redraw(m_RedPointNode->Value);
    }
}

void RedPointUnit::Refresh()
{
    if (m_RedPointNode) {
        Redraw(m_RedPointNode->Value);
    }
}

void RedPointUnit::MarkDirty()
{
    // Runs the node's function at once; a changed result comes back through the callback.
    if (m_RedPointNode) {
        m_RedPointNode->MarkDirty();
    }
}

void RedPointUnit::ReBindRedPoint(const std::string& oldRedPointPath, const std::string& newRedPointPath)
{
    if (!m_Callback) {
        m_Callback = {this, &RedPointUnit::RefreshRedPointUnit};
    }
    RedPointMgr& mgr = RedPointMgr::I();
    // The old path comes from the caller, not from m_RedPointNodePath, and must be the one this
    // callback is bound to.
    if (!oldRedPointPath.empty()) {
        mgr.UnBindRedPoint(oldRedPointPath, m_Callback);
    }
    if (!newRedPointPath.empty()) {
        // The badge follows its binding, so that it reads the new node and lets go of it when destroyed.
        m_RedPointNode = mgr.BindRedPoint(newRedPointPath, m_RedPointType, m_Callback);
        // Nothing is drawn here; Refresh shows the new node's value without waiting for a change.
        m_RedPointNodePath = newRedPointPath;
    }
}

void RedPointUnit::HideRedPoint()
{
    SetShown(NumberNode(), false);
    for (const Ref<QELImage>& image : {m_RedPointRedImg, m_RedPointNewImg, m_RedPointHotImg, m_RedPointFloatImg}) {
        SetShown(image ? image->GetNode() : Ref<Node>(), false);
    }
}

void RedPointUnit::SwitchRedPointType()
{
    // Shows the mark of the type whatever the value is. For image and number types the next Redraw
    // corrects it by the value.
    HideRedPoint();
    switch (m_RedPointType) {
    case RedPointType::RED:
        SetShown(m_RedPointRedImg ? m_RedPointRedImg->GetNode() : Ref<Node>(), true);
        break;
    case RedPointType::NUMBER:
        SetShown(NumberNode(), true);
        break;
    case RedPointType::NEW:
        SetShown(m_RedPointNewImg ? m_RedPointNewImg->GetNode() : Ref<Node>(), true);
        break;
    case RedPointType::HOT:
        SetShown(m_RedPointHotImg ? m_RedPointHotImg->GetNode() : Ref<Node>(), true);
        break;
    case RedPointType::FLOAT:
        SetShown(m_RedPointFloatImg ? m_RedPointFloatImg->GetNode() : Ref<Node>(), true);
        break;
    case RedPointType::NONE:
        break;
    }
}

void RedPointUnit::RefreshRedPointUnit(const std::string& /*redPointName*/, int value, RedPointType /*redPointType*/)
{
    // The type passed in is the one the last binding gave the node. Badges sharing a path may
    // differ in type, so each uses its own.
    Redraw(value);
}

void RedPointUnit::Redraw(int value)
{
    // Checked before the value, so a callback cannot bring back a badge that was switched off.
    if (!m_IsShow) {
        HideRedPoint();
        return;
    }
    const auto mark = [](const Ref<QELImage>& image) { return image ? image->GetNode() : Ref<Node>(); };
    switch (m_RedPointType) {
    case RedPointType::RED:
        SetShown(mark(m_RedPointRedImg), value >= 1);
        break;
    case RedPointType::NEW:
        SetShown(mark(m_RedPointNewImg), value >= 1);
        break;
    case RedPointType::HOT:
        SetShown(mark(m_RedPointHotImg), value >= 1);
        break;
    case RedPointType::NUMBER:
        // 3 shows the text "3"; 0 or a negative value empties the text and hides its frame.
        if (value < 1) {
            if (m_RedPointText) {
                m_RedPointText->SetText("");
            }
            SetShown(NumberNode(), false);
        } else {
            SetShown(NumberNode(), true);
            if (m_RedPointText) {
                m_RedPointText->SetText(std::to_string(value));
            }
        }
        break;
    // The value does not affect these types: a FLOAT mark is shown by SwitchRedPointType.
    case RedPointType::FLOAT:
    case RedPointType::NONE:
        break;
    }
}

} // namespace Q7::ScriptGame

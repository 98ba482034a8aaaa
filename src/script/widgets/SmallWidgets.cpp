/*
 * Implements small UI components: an arc layout, an image and a text with a normal and a disabled
 * look, and a typewriter. The text follows the nearest button above it, listening for changes
 * while enabled and reading the button's current state at start. The typewriter holds its text as
 * UTF-16 and is driven by Update, from the delay through typing to the finished state, which Stop
 * can also set early.
 */
#include "script/widgets/SmallWidgets.h"

#include "base/text/Utf.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/buttons/ButtonScale.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptCore {

// ---- Circle layout

void CircleLayoutGroup::RegisterType()
{
    Reflect<CircleLayoutGroup, Component>("CircleLayoutGroup")
        .Field("radius", &CircleLayoutGroup::radius)
        .Field("angleDelta", &CircleLayoutGroup::angleDelta)
        .Field("startDirection", &CircleLayoutGroup::startDirection)
        .Field("autoRefresh", &CircleLayoutGroup::autoRefresh)
        .Field("controlChildSize", &CircleLayoutGroup::controlChildSize)
        .Field("childSize", &CircleLayoutGroup::childSize)
        .Field("cacheChildCount", &CircleLayoutGroup::cacheChildCount);
}

std::vector<Ref<Node>> CircleLayoutGroup::ValidChildren() const
{
    std::vector<Ref<Node>> valid;
    for (const Ptr<Node>& child : GetNode()->Children()) {
        if (child->ActiveSelf() && child->LocalScale().x > 0 && child->LocalScale().y > 0) {
            valid.emplace_back(child);
        }
    }
    return valid;
}

void CircleLayoutGroup::RefreshLayout()
{
    const std::vector<Ref<Node>> children = ValidChildren();
    const int n = static_cast<int>(children.size());
    cacheChildCount = n;
    for (int i = 0; i < n; ++i) {
        // The order of the children flips between directions 1 and 2, which reverses the way the
        // arc is filled.
        const int slot = startDirection > 1 ? i : n - 1 - i;
        // Subtracting half the total spread centres the arc: two children, angleDelta 30 and
        // direction 0 give 0 + 30 - 15 = 15 and 0 + 0 - 15 = -15 degrees.
        const float degrees = static_cast<float>(startDirection) * 90 + angleDelta * static_cast<float>(slot) -
                              angleDelta * static_cast<float>(n - 1) / 2;
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        RectTransform* rect = RectTransform::Of(*children[i]);
        if (!rect) {
            continue;
        }
        rect->SetAnchoredPosition({radius * std::cos(radians), radius * std::sin(radians)});
        if (controlChildSize) {
            rect->SetSizeDelta(childSize);
        }
    }
}

void CircleLayoutGroup::Start()
{
    cacheChildCount = GetNode()->ChildCount();
    RefreshLayout();
}

void CircleLayoutGroup::Update()
{
    // Compares counts alone: hiding a child triggers a layout, but hiding one and showing another
    // between two updates does not.
    if (autoRefresh && static_cast<int>(ValidChildren().size()) != cacheChildCount) {
        RefreshLayout();
    }
}

// ---- Stateful image and text

void StatefulImage::RegisterType()
{
    Reflect<StatefulImage, QELImage>("StatefulImage")
        .Field("normalSprite", &StatefulImage::normalSprite)
        .Field("disableSprite", &StatefulImage::disableSprite);
}

void StatefulImage::ChangeSprite(bool useNormal)
{
    SetValidSprite(useNormal ? normalSprite : disableSprite);
}

void StatefulText::RegisterType()
{
    Reflect<StatefulText, QELText>("StatefulText")
        .Field("disableColor", &StatefulText::m_DisableColor)
        .Field("normalColor", &StatefulText::m_NormalColor);
}

void StatefulText::SetCurrentState(TextState state)
{
    // The colour is applied on a change of state; a new colour for the current state is applied by
    // the setters below.
    if (state == m_CurrentState) {
        return;
    }
    m_CurrentState = state;
    SetColor(state == TextState::Disabled ? m_DisableColor : m_NormalColor);
}

void StatefulText::SetDisableColor(Color color)
{
    m_DisableColor = color;
    if (m_CurrentState == TextState::Disabled) {
        SetColor(color);
    }
}

void StatefulText::SetNormalColor(Color color)
{
    m_NormalColor = color;
    if (m_CurrentState == TextState::Normal) {
        SetColor(color);
    }
}

void StatefulText::OnAncestorButtonScaleInteractionChanged(bool isInteractive)
{
    SetCurrentState(isInteractive ? TextState::Normal : TextState::Disabled);
}

Ref<ButtonScale> StatefulText::FindFirstAncestorButtonScale() const
{
    // The search starts at the parent, so a button on the text's own node is not considered.
    for (Ref<Node> parent = GetNode()->Parent(); parent; parent = parent->Parent()) {
        if (const Ref<ButtonScale> button = parent->GetComponent<ButtonScale>()) {
            return button;
        }
    }
    return nullptr;
}

void StatefulText::Start()
{
    QELText::Start();
    // The subscription made in OnEnable reports changes, so the state the button already has must
    // be read here.
    if (const Ref<ButtonScale> button = FindFirstAncestorButtonScale()) {
        OnAncestorButtonScaleInteractionChanged(button->Interactable());
    }
}

void StatefulText::OnEnable()
{
    QELText::OnEnable();
    // Searched again on each enabling, so a text moved under another button while disabled follows
    // the new one.
    m_Button = FindFirstAncestorButtonScale();
    if (m_Button) {
        m_Button->buttonInteractiveChanged.Add(this, &StatefulText::OnAncestorButtonScaleInteractionChanged);
    }
}

void StatefulText::OnDisable()
{
    if (m_Button) {
        // Uses the stored button, not a new search, because the text may have a different parent
        // by now.
        m_Button->buttonInteractiveChanged.RemoveAll(this);
        m_Button = nullptr;
    }
    QELText::OnDisable();
}

// ---- Typewriter

void UITextTyper::RegisterType()
{
    Reflect<UITextTyper, Component>("UITextTyper");
}

void UITextTyper::Awake()
{
    m_TextComponent = GetNode()->GetComponent<Text>();
    // Without a text component the typer still goes through its states; it just has nothing to
    // write to.
    if (m_TextComponent) {
        // Kept so that Stop(false) before any Play puts this text back.
        m_TotalContent = ToUtf16(m_TextComponent->GetText());
    }
}

void UITextTyper::Play(std::string context, float delay, float interval)
{
    m_TotalContent = ToUtf16(context);
    if (m_TextComponent) {
        m_TextComponent->SetText({});
    }
    m_Interval = interval;
    m_DelayTime = delay;
    // Position and typed text start over, so a call in the middle of typing drops the old text.
    m_Index = 0;
    m_StartTime = Time::RealTime() + delay;
    m_StringBuilder.clear();
    m_CurrentTyperState = TyperState::Delaying;
}

void UITextTyper::Stop(bool isEmpty)
{
    m_CurrentTyperState = TyperState::Finished;
    if (m_TextComponent) {
        m_TextComponent->SetText(isEmpty ? std::string() : ToUtf8(m_TotalContent));
    }
    m_StringBuilder.clear();
    m_StartTime = 0;
}

std::string UITextTyper::m_CurrentText() const
{
    return ToUtf8(IsFinish() ? m_TotalContent : m_StringBuilder);
}

void UITextTyper::Update()
{
    const double now = Time::RealTime();
    if (m_CurrentTyperState == TyperState::Delaying) {
        if (now >= m_StartTime) {
            m_CurrentTyperState = TyperState::Typing;
        }
        // Typing begins on the next update, not on the one that ends the delay.
        return;
    }
    // One unit is added per update at most, so an interval shorter than a frame types at the frame
    // rate. With an interval of 0.1 and frames of 0.04 seconds, a unit appears on every third
    // frame, after 0.12 seconds.
    if (m_CurrentTyperState != TyperState::Typing || now - m_LastTime < m_Interval) {
        return;
    }
    m_LastTime = now;
    // The end is noticed one interval after the last unit, or after the delay for an empty text;
    // Stop then writes the full text.
    if (m_Index >= m_TotalContent.size()) {
        Stop(false);
        return;
    }
    m_StringBuilder += m_TotalContent[m_Index++];
    if (m_TextComponent) {
        m_TextComponent->SetText(ToUtf8(m_StringBuilder));
    }
}

} // namespace Q7::ScriptCore

/*
 * Types a text out step by step from Update. Play resets the progress and starts the delay, Update
 * moves from Delaying to Typing and adds to m_StringBuilder, and Stop ends it early or at the end
 * of the text.
 */
#include "script/widgets/UITextTyper.h"

#include "base/text/Utf.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

namespace Q7::ScriptCore {

void UITextTyper::RegisterType()
{
    Reflect<UITextTyper, Component>("UITextTyper");
}

void UITextTyper::Awake()
{
    m_TextComponent = GetNode()->GetComponent<Text>();
    if (m_TextComponent) {
        // Lets m_CurrentText return the template's text before the first Play, as the state starts
        // at Finished.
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
        return;
    }
    // One step at most is made per update: with an interval of 0.02 s and frames of 0.033 s, the
    // frame rate sets the pace.
    if (m_CurrentTyperState != TyperState::Typing || now - m_LastTime < m_Interval) {
        return;
    }
    m_LastTime = now;
    // Finishing takes one more interval: "ab" shows a, then ab, and the third step calls Stop.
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

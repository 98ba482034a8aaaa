#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/text/Text.h"
#include "script/Fwd.h"

#include <cstddef>
#include <string>

namespace Q7::ScriptCore {

/// Reveals a text one character at a time, on the unscaled clock.
class UITextTyper final : public Component
{
public:
    enum class TyperState
    {
        Delaying,
        Typing,
        Finished,
    };

    static void RegisterType();

    void Play(std::string context, float delay, float interval);
    /// Shows nothing, or the whole text.
    void Stop(bool isEmpty);
    bool IsFinish() const { return m_CurrentTyperState == TyperState::Finished; }
    /// The whole text once finished, else what is revealed.
    std::string m_CurrentText() const;

private:
    void Awake() override;
    void Update() override;

    float m_Interval = 0.02f;
    float m_DelayTime = 0;
    TyperState m_CurrentTyperState = TyperState::Finished;
    Ref<Text> m_TextComponent;
    std::u16string m_StringBuilder;
    std::u16string m_TotalContent;
    double m_LastTime = 0;
    std::size_t m_Index = 0;
    double m_StartTime = 0;
};

} // namespace Q7::ScriptCore

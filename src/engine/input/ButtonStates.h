#pragma once

#include <set>
#include <utility>
#include <vector>

namespace engine {

/// Which of a family of buttons are held, and which changed in this frame. Main thread only.
template <class Button>
class ButtonStates
{
public:
    /// Shows from the next frame on.
    void Queue(Button button, bool down) { m_Waiting.emplace_back(button, down); }

    void ReleaseAll()
    {
        m_Waiting.clear();
        for (const Button button : m_Held) {
            Queue(button, false);
        }
    }

    void BeginFrame()
    {
        m_Pressed.clear();
        m_Released.clear();
        for (const auto& [button, down] : std::exchange(m_Waiting, {})) {
            if (down && m_Held.insert(button).second) {
                m_Pressed.insert(button);
            } else if (!down && m_Held.erase(button) != 0) {
                m_Released.insert(button);
            }
        }
    }

    bool IsHeld(Button button) const { return m_Held.contains(button); }
    bool WasPressed(Button button) const { return m_Pressed.contains(button); }
    bool WasReleased(Button button) const { return m_Released.contains(button); }

    /// Whether it will be held once what is queued has been applied.
    bool WillBeHeld(Button button) const
    {
        for (auto event = m_Waiting.rbegin(); event != m_Waiting.rend(); ++event) {
            if (event->first == button) {
                return event->second;
            }
        }
        return IsHeld(button);
    }

private:
    std::vector<std::pair<Button, bool>> m_Waiting;
    std::set<Button> m_Held;
    std::set<Button> m_Pressed;
    std::set<Button> m_Released;
};

} // namespace engine

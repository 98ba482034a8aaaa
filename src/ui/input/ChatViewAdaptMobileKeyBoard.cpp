#include "ui/input/ChatViewAdaptMobileKeyBoard.h"

#include "base/log/StackTrace.h"
#include "core/log/D.h"
#include "engine/host/Screen.h"
#include "engine/java/Java.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/controls/InputField.h"

namespace QEL::UI {

void ChatViewAdaptMobileKeyBoard::RegisterType()
{
    Reflect<ChatViewAdaptMobileKeyBoard, Component>("ChatViewAdaptMobileKeyBoard")
        .Field("InputField", &ChatViewAdaptMobileKeyBoard::inputField);
}

void ChatViewAdaptMobileKeyBoard::Start()
{
    try {
        m_Player = Java::CurrentActivity().Get<JavaObject>("player");
    } catch (const JavaException&) {
        // A host without a soft keyboard has no player: failing every chat view's start there would gain nothing.
        return;
    }
    m_PlayerView = m_Player.Call<JavaObject>("getView");
    m_AndroidGraphicsRect = Java::New("android.graphics.Rect");
}

void ChatViewAdaptMobileKeyBoard::OnDestroy()
{
    m_PlayerView = {};
    m_AndroidGraphicsRect = {};
    m_Player = {};
}

void ChatViewAdaptMobileKeyBoard::Update()
{
    if (!m_Player || !inputField || !inputField->IsFocused()) {
        m_KeyboardHeight = 0;
        return;
    }
    const auto height = static_cast<float>(GetKeyboardHeightAndroid());
    if (height >= 0 && std::exchange(m_KeyboardHeight, height) != height) {
        OnKeyboardHeightChanged(height);
    }
    D::I().Log("Keyboard focused, Keyboard Height: {0}, Screen Height：{1}", height, Screen::Height());
}

int ChatViewAdaptMobileKeyBoard::GetKeyboardHeightAndroid() const
{
    if (!m_PlayerView) {
        D::Error("Player view not found");
        return 0;
    }
    try {
        m_PlayerView.Call("getWindowVisibleDisplayFrame", m_AndroidGraphicsRect);
        return Screen::Height() - m_AndroidGraphicsRect.Call<int>("height") + InputStripHeight();
    } catch (const std::exception& error) {
        // A C++ exception carries no stack; the trace runs from here out to the callers.
        D::Error("Failed to get keyboard height, error: {0}\r\n{1}", error.what(), base::StackTrace());
        return 0;
    }
}

int ChatViewAdaptMobileKeyBoard::InputStripHeight() const
{
    const auto dialog = m_Player.Get<JavaObject>("softInputDialog");
    if (!dialog) {
        D::Error("Soft input dialog not found");
        return 0;
    }
    const auto window = dialog.Call<JavaObject>("getWindow");
    if (!window) {
        D::Error("Window not found");
        return 0;
    }
    const auto decorView = window.Call<JavaObject>("getDecorView");
    return decorView ? decorView.Call<int>("getHeight") : 0;
}

} // namespace QEL::UI

/*
 * Takes the height that Android's visible window frame leaves free as the keyboard's share.
 */
#include "ui/widgets/controls/KeyboardHeight.h"

#include "core/Fwd.h"
#include "engine/host/Screen.h"
#include "engine/java/Java.h"

namespace QEL::UI {

float GetKeyboardHeightRatio()
{
    const JavaObject view = Java::CurrentActivity().Get<JavaObject>("player").Call<JavaObject>("getView");
    const JavaObject visibleFrame = Java::New("android.graphics.Rect");
    // Fills the rectangle passed in. A screen of 2000 with 1200 visible gives 0.4.
    view.Call("getWindowVisibleDisplayFrame", visibleFrame);
    return static_cast<float>(Screen::Height() - visibleFrame.Call<int>("height")) /
           static_cast<float>(Screen::Height());
}

} // namespace QEL::UI

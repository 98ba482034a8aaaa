#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/java/JavaObject.h"
#include "engine/scene/Component.h"

namespace engine {
class InputField;
} // namespace engine

namespace QEL::UI {

/// Tells a chat view how much of the screen the phone's keyboard covers while its field has the focus.
///
/// It measures through the activity's field "player", which has the method "getView" and the field "softInputDialog".
/// A host without a soft keyboard defines no player, and the height stays 0. Main thread only.
class ChatViewAdaptMobileKeyBoard final : public Component
{
public:
    static void RegisterType();

    Ref<InputField> inputField;
    /// Gets the height in pixels, with the text strip above the keys. Losing the focus is not reported.
    Action<float> OnKeyboardHeightChanged;

protected:
    void Start() override;
    /// Lets go of the Java side's view and rectangle.
    void OnDestroy() override;

private:
    void Update() override;
    int GetKeyboardHeightAndroid() const;
    int InputStripHeight() const;

    float m_KeyboardHeight = 0;
    JavaObject m_Player;
    JavaObject m_PlayerView;
    JavaObject m_AndroidGraphicsRect;
};

} // namespace QEL::UI

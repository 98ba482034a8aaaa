#pragma once

#include "base/math/Vector2.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {
class InputField;
class RectTransform;
} // namespace engine

namespace QEL::UI {

/// Keeps a panel above the on-screen keyboard while the input field on its node is being edited. Main thread only.
class QELTouchKeyBoard : public Component
{
public:
    static void RegisterType();

protected:
    void Start() override;

private:
    void LateUpdate() override;
    void Raise(float keyboardHeightRatio);
    void Lower();

    Ref<RectTransform> m_MovePanel;
    /// Whether the panel's bottom edge is raised, rather than the whole panel.
    bool m_ChangRectSize = false;

    Ref<InputField> m_InputField;
    Vector2 m_PanelOffsetMinOriginal;
    Vector2 m_PanelPositionMinOriginal;
    bool m_IsRaised = false;
};

} // namespace QEL::UI

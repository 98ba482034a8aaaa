#pragma once

#include "base/math/Vector3.h"
#include "core/Fwd.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {
class InputField;
}

namespace QEL::UI {

/// Makes the input field on its node grow with its text. Inside a scroll view the field fills the view at least, and
/// keeps its last line in sight. Main thread only.
class QELInputFieldScaler : public UiComponent, public ILayoutElement
{
public:
    static void RegisterType();

    float MinSize(int axis) override;
    float PreferredSize(int axis) override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
    int LayoutPriority() const override { return priority; }

    int fontSize = 50;
    /// Whether the field keeps its width and takes several lines, or grows sideways on one.
    bool fixedWidth = true;
    /// Whether a field that grows sideways is never narrower than it began.
    bool keepInitWidthSize = true;
    int priority = 1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float PreferredWidth();
    float PreferredHeight();
    float TextHeightAt(float width) const;
    void Resize();
    void FitAxis(int axis);

    Ref<InputField> m_InputField;
    Ref<RectTransform> m_ScrollView;
    Vector3 m_InitLocalPosition;
    Vector2 m_OriginalSize;
    /// The room around the text, each axis measured while it is 0.
    Vector2 m_Margins;
};

} // namespace QEL::UI

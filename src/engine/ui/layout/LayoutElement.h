#pragma once

#include "base/math/Vector2.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {

/// Sets a node's layout sizes by hand, over what its text, image or group would ask for. Main thread only.
class LayoutElement : public UiComponent, public ILayoutElement
{
public:
    static void RegisterType();
    /// The enabled one of a node, or null.
    static LayoutElement* Of(const RectTransform& rect);

    float MinSize(int axis) override { return m_Min[axis]; }
    float PreferredSize(int axis) override { return m_Preferred[axis]; }
    float FlexibleSize(int axis) override { return m_Flexible[axis]; }
    int LayoutPriority() const override { return m_Priority; }

    // `kUnset` leaves a size to the node's other elements.
    void SetMinSize(int axis, float size);
    void SetPreferredSize(int axis, float size);
    void SetFlexibleSize(int axis, float size);

    /// Whether the parent's group leaves this node alone.
    bool IgnoresLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool ignore);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename T>
    void SetSetting(T& setting, T value);

    Vector2 m_Min{kUnset, kUnset};
    Vector2 m_Preferred{kUnset, kUnset};
    Vector2 m_Flexible{kUnset, kUnset};
    int m_Priority = 1;
    bool m_IgnoreLayout = false;
    /// On waking, the size that the node was given becomes its fixed size, on each axis where that is above zero.
    bool m_KeepSize = false;
};

} // namespace engine

#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
struct CanvasParts;

/// Base of the components that live on a rectangle. While enabled, it hears of changes to the rectangle and to the
/// hierarchy above it. A subclass that overrides OnEnable or OnDisable calls its base. Main thread only.
class UiComponent : public Component
{
public:
    static void RegisterType();

    /// The node's rectangle, which is added when the node has none.
    RectTransform& GetRectTransform() const;

    /// The rectangle's size or pivot changed.
    virtual void OnRectChanged() {}
    /// This node or an ancestor got another parent, or a canvas above was switched on or off or changed its scale.
    virtual void OnHierarchyChanged() {}
    /// A canvas group on this node or above changed whether it is interactable.
    virtual void OnCanvasGroupChanged() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Where the engine's drawing components enter themselves while they are enabled.
    CanvasParts& Parts() const;

    /// Stores a setting and tells whether that changed it.
    template <typename T, typename Value>
    static bool Assign(T& setting, Value&& value)
    {
        if (setting == value) {
            return false;
        }
        setting = static_cast<Value&&>(value);
        return true;
    }

private:
    mutable Ptr<RectTransform> m_RectTransform;
};

} // namespace engine

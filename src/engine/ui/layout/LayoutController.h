#pragma once

#include "engine/ui/canvas/IRebuildable.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {

/// Base of the components that size or place rectangles when the layout is rebuilt. Main thread only.
class LayoutController : public UiComponent, public IRebuildable
{
public:
    /// True for a group, which arranges the children of its node; false for one that sizes the node itself.
    virtual bool ArrangesChildren() const = 0;
    /// Does the work for one axis, once that axis is measured.
    virtual void Arrange(int axis) = 0;

    void Rebuild(RebuildPhase phase) override;
    void OnRectChanged() override;
    void OnHierarchyChanged() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    void SetDirty();

    template <typename T>
    void SetSetting(T& setting, const T& value)
    {
        if (Assign(setting, value)) {
            SetDirty();
        }
    }
};

} // namespace engine

#pragma once

#include "core/Fwd.h"

namespace engine {
class RectTransform;
}

namespace QEL::UI {

/// Something that shows a progress from 0 to 1, and may take a while to reach a new one.
class IProgressable
{
public:
    virtual float Progress() const = 0;
    /// The rectangle that shows the progress.
    virtual RectTransform& FillRect() const = 0;
    /// Whether the progress has yet to reach its target.
    virtual bool InProgress() const = 0;
    /// The component with which the animation lives and dies.
    virtual Component& CoroutineContainer() = 0;
    virtual void SetTargetProgress(float progress) = 0;

protected:
    ~IProgressable() = default;
};

} // namespace QEL::UI

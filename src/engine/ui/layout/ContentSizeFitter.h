#pragma once

#include "engine/ui/layout/LayoutController.h"

namespace engine {

enum class FitMode
{
    Unconstrained,
    MinSize,
    PreferredSize,
};

/// Sizes its node to what the node's layout elements ask for. A subclass may override `OnRectChanged`, its reaction
/// to a change of size. Main thread only.
class ContentSizeFitter : public LayoutController
{
public:
    static void RegisterType();

    FitMode Fit(int axis) const { return axis == 0 ? m_Horizontal : m_Vertical; }
    void SetFit(int axis, FitMode mode) { SetSetting(axis == 0 ? m_Horizontal : m_Vertical, mode); }

    bool ArrangesChildren() const override { return false; }
    void Arrange(int axis) override;

private:
    FitMode m_Horizontal = FitMode::Unconstrained;
    FitMode m_Vertical = FitMode::Unconstrained;
};

} // namespace engine

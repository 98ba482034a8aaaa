#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"
#include "ui/sliding/SlideDirection.h"

#include <vector>

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL {

/// Cycles through panels that stand side by side: the one in view slides out and joins the end of the row.
/// Main thread only.
class ContentSlider final : public Component
{
public:
    static void RegisterType();

    /// Returns the last panel's node, or none with fewer than two panels. Nothing starts while a slide is running.
    Ref<Node> Slide(SlideDirection direction);
    void SlideHorizontal(SlideDirection direction);
    void SlideVertical(SlideDirection direction);

    bool IsSliding() const { return static_cast<bool>(m_Coroutine); }
    /// The node of the panel in view, or none.
    Ref<Node> EnabledNode() const;

    /// The first is in view, and the others follow to its right.
    std::vector<Ref<RectTransform>> rectTransforms;

private:
    bool CanSlide() const { return rectTransforms.size() >= 2 && !IsSliding(); }
    void MirrorAboutFirst();
    Routine RunSlide(int axis, float sign, Ref<Node> incoming);

    Ref<RunningRoutine> m_Coroutine;
    /// The horizontal direction for which the panels are lined up.
    SlideDirection m_Direction = SlideDirection::RightToLeft;
};

} // namespace QEL

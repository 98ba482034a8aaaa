/*
 * Moves a row of panels by the size of the first one over a fixed number of frames, then puts that
 * panel at the far end and hides it. The order of rectTransforms is the state: its front is the
 * panel in view, and it is rotated only when a slide has finished. Horizontal slides also depend
 * on the side on which the others wait, which m_Direction records.
 */
#include "ui/sliding/ContentSlider.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Routine.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>

namespace QEL {

namespace {

constexpr int kSlideFrames = 10;

// Takes the extent between opposite corners: axis 0 gives the width, axis 1 the height. World
// units are needed because the panels are moved by world position.
float WorldSize(const RectTransform& rect, int axis)
{
    const RectTransform::Corners corners = rect.WorldCorners();
    return (corners[2] - corners[0]).XY()[axis];
}

} // namespace

void ContentSlider::RegisterType()
{
    Reflect<ContentSlider, Component>("ContentSlider").Field("Panels", &ContentSlider::rectTransforms);
}

Ref<Node> ContentSlider::Slide(SlideDirection direction)
{
    if (rectTransforms.size() < 2) {
        return nullptr;
    }
    if (direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft) {
        SlideHorizontal(direction);
    } else {
        SlideVertical(direction);
    }
    return rectTransforms.back()->GetNode();
}

void ContentSlider::SlideHorizontal(SlideDirection direction)
{
    if (!CanSlide()) {
        return;
    }
    // The direction is recorded only after CanSlide has passed. A refused call that changed it
    // would leave it out of step with where the panels stand.
    if (std::exchange(m_Direction, direction) != direction) {
        MirrorAboutFirst();
    }
    const float sign = direction == SlideDirection::LeftToRight ? 1 : -1;
    m_Coroutine = StartRoutine(RunSlide(0, sign, rectTransforms[1]->GetNode()));
}

void ContentSlider::SlideVertical(SlideDirection direction)
{
    if (CanSlide()) {
        const float sign = direction == SlideDirection::BottomToTop ? 1 : -1;
        m_Coroutine = StartRoutine(RunSlide(1, sign, rectTransforms.back()->GetNode()));
    }
}

Ref<Node> ContentSlider::EnabledNode() const
{
    return rectTransforms.empty() ? nullptr : rectTransforms.front()->GetNode();
}

// Swaps the sides of the waiting panels: with the first at 0, others at 100 and 200 go to -100 and
// -200. Without this, a reversed slide would bring in empty space.
void ContentSlider::MirrorAboutFirst()
{
    const float centre = EnabledNode()->Position().x;
    for (const Ref<RectTransform>& panel : rectTransforms) {
        Vector3 position = panel->GetNode()->Position();
        position.x = 2 * centre - position.x;
        panel->GetNode()->SetPosition(position);
    }
}

Routine ContentSlider::RunSlide(int axis, float sign, Ref<Node> incoming)
{
    // Holds the outgoing panel itself, so the steps after the loop do not depend on its place in
    // the list.
    const Ref<RectTransform> head = rectTransforms.front();
    const Vector3 direction = (axis == 0 ? Vector3::Right : Vector3::Up) * sign;
    // Measured once, so that the ten steps add up to exactly one panel size.
    const float distance = WorldSize(*head, axis);
    incoming->SetActive(true);

    for (int frame = 0; frame < kSlideFrames; ++frame) {
        for (const Ref<RectTransform>& panel : rectTransforms) {
            panel->GetNode()->SetPosition(panel->GetNode()->Position() + direction * (distance / kSlideFrames));
        }
        co_await NextFrame();
    }

    const RectTransform& last = *rectTransforms.back();
    // Half of both sizes separates two touching centres: 1000 and 800 give 900. This has to come
    // before the rotation, while back() is still the end of the row.
    head->GetNode()->SetPosition(last.GetNode()->Position() - direction * ((distance + WorldSize(last, axis)) / 2));
    head->GetNode()->SetActive(false);
    // From here on EnabledNode reports the panel that has slid in.
    std::ranges::rotate(rectTransforms, rectTransforms.begin() + 1);
}

} // namespace QEL

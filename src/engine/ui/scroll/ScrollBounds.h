#pragma once

#include "base/math/Rect.h"
#include "engine/Fwd.h"

namespace engine {

class RectTransform;

/// A view and its content, both in the view's space. A content smaller than the view counts as just as large, grown
/// around its pivot. Axis 0 is x and axis 1 is y.
struct ScrollBounds
{
    /// `content` must lie below `view`. Only local positions and scales are used, so that this also holds in a window
    /// that is scaled to nothing.
    static ScrollBounds Of(const RectTransform& view, const RectTransform& content);

    /// How much of the content is out of view.
    float Hidden(int axis) const { return Content.Size()[axis] - View.Size()[axis]; }
    bool CanScroll(int axis) const { return Hidden(axis) > 0.01f; }
    /// 0 with the left or bottom end in view, 1 with the other; beyond those while the content is pulled too far.
    float NormalizedPosition(int axis) const;
    /// How far the content would have to go back to cover the view, had it moved by `move`.
    float Correction(int axis, float move = 0) const;

    bool operator==(const ScrollBounds&) const = default;

    Rect View;
    Rect Content;
};

} // namespace engine

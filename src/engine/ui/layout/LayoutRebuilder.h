#pragma once

namespace engine {

class RectTransform;

/// Runs the layout of a tree of rectangles: widths first and then heights, each measured from the leaves up and
/// placed from the root down. Inactive nodes take no part. Main thread only.
class LayoutRebuilder
{
public:
    /// Has the layout that `rect` belongs to rebuilt before the frame is drawn. Costs little where there is none.
    static void MarkForRebuild(RectTransform& rect);
    /// Lays out `rect` and everything below it at once. It may be called from inside a rebuild, and does nothing for
    /// a rectangle whose own rebuild is under way.
    static void RebuildNow(RectTransform& rect);

private:
    friend class LayoutController;

    /// Follows only unbroken chains of groups: a layout further down marks itself when its rectangle changes.
    static void RebuildMarked(RectTransform& root);
};

} // namespace engine

/*
 * Works out the anchors, pivot, size and position of a `RectTransform` from the short keys of a
 * node. The anchors are settled first, since the default pivot and the meaning of the margins
 * depend on them. Margins are then applied to each axis on its own, so that one may stretch while
 * the other keeps a fixed size.
 */
#include "baker/convert/RectShorthand.h"

#include "baker/convert/Choice.h"
#include "baker/convert/MathValues.h"
#include "engine/reflect/DataWriter.h"

namespace baker {

namespace {

constexpr float kDefaultSize = 100;

// Two corners as fractions of the parent, with y pointing up. Where both agree on an axis the
// rectangle is pinned there; where they differ it stretches with the parent.
struct Anchors
{
    Vector2 Min;
    Vector2 Max;

    Vector2 Middle() const { return (Min + Max) / 2; }
};

constexpr Anchors Point(float x, float y)
{
    return {{x, y}, {x, y}};
}

constexpr Anchors kFill = {{0, 0}, {1, 1}};

// Reads [x, y] as a point, a longer list as [min x, min y, max x, max y], and anything else as a
// name. Pivots are read here too and reduced to their middle, so "top-left" gives (0, 1).
Anchors ReadAnchors(const Source& anchor)
{
    if (anchor.IsList()) {
        const Vector4 box = ReadVector4(anchor);
        return anchor.Items().size() == 2 ? Point(box.x, box.y) : Anchors{{box.x, box.y}, {box.z, box.w}};
    }
    return Choose<Anchors>(anchor, {{"center", Point(0.5f, 0.5f)},
                                    {"top", Point(0.5f, 1)},
                                    {"bottom", Point(0.5f, 0)},
                                    {"left", Point(0, 0.5f)},
                                    {"right", Point(1, 0.5f)},
                                    {"top-left", Point(0, 1)},
                                    {"top-right", Point(1, 1)},
                                    {"bottom-left", Point(0, 0)},
                                    {"bottom-right", Point(1, 0)},
                                    {"fill", kFill},
                                    {"fill-top", {{0, 1}, {1, 1}}},
                                    {"fill-bottom", {{0, 0}, {1, 0}}},
                                    {"fill-left", {{0, 0}, {0, 1}}},
                                    {"fill-right", {{1, 0}, {1, 1}}},
                                    {"fill-x", {{0, 0.5f}, {1, 0.5f}}},
                                    {"fill-y", {{0.5f, 0}, {0.5f, 1}}}});
}

/// Stretches one axis between its margins, or moves it away from the edge that it is anchored to.
void ApplyMargins(float min, float max, float pivot, float low, float high, float& size, float& position)
{
    // On a stretched axis the size is relative to the span of the anchors, so the margins make it
    // negative and any written size is replaced. Margins of 10 and 30 with a pivot of 0.5 give a
    // size of -40 and move the position by 10 - 20 = -10.
    if (min != max) {
        size = -(low + high);
        position += low + size * pivot;
    } else if (min == 0) {
        position += low;
    } else if (min == 1) {
        position -= high;
    }
}

} // namespace

bool HasRectKeys(const Source& node)
{
    // `pos` doesn't count, because nodes without a rectangle have it as well.
    return node.Has("anchor") || node.Has("size") || node.Has("margin") || node.Has("pivot");
}

Data RectFields(const Source& node)
{
    // With neither `anchor` nor `size` the rectangle fills its parent; a size alone suggests a
    // fixed rectangle, so that default is dropped.
    const Anchors anchors = node["anchor"].IsNull() && node["size"].IsNull() ? kFill : ReadAnchors(node["anchor"]);
    // By default the pivot follows the anchors, so a rectangle pinned to an edge also has its
    // pivot on that edge and its margin is the real gap between them.
    const Vector2 pivot = node["pivot"].IsNull() ? anchors.Middle() : ReadAnchors(node["pivot"]).Middle();
    const Edges margin = ReadEdges(node["margin"]);
    Vector2 size = ReadVector2(node["size"], {kDefaultSize, kDefaultSize});
    // `pos` may hold three numbers, which `ReadVector2` would refuse.
    Vector2 position = ReadVector3(node["pos"]).XY();
    ApplyMargins(anchors.Min.x, anchors.Max.x, pivot.x, margin.Left, margin.Right, size.x, position.x);
    ApplyMargins(anchors.Min.y, anchors.Max.y, pivot.y, margin.Bottom, margin.Top, size.y, position.y);

    Data fields;
    fields.Set("AnchorMin", ToData(anchors.Min));
    fields.Set("AnchorMax", ToData(anchors.Max));
    fields.Set("Pivot", ToData(pivot));
    fields.Set("SizeDelta", ToData(size));
    fields.Set("AnchoredPosition", ToData(position));
    return fields;
}

} // namespace baker

#pragma once

#include "engine/render/CanvasDrawable.h"
#include "engine/ui/canvas/DrawItem.h"
#include "engine/ui/graphics/UiVertex.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// Merges the meshes of a canvas into one mesh with as few draw calls as it can.
///
/// An item joins an earlier batch of the same state unless something that it overlaps is drawn in between, so the
/// picture is that of drawing the items one by one. Clip rectangles are cut out of the triangles here: they cost no
/// draw call and work with every shader. Main thread only.
class CanvasBatcher
{
public:
    /// The screen, in the space of the canvas, is given for a canvas that fills it.
    void Build(std::span<const DrawItem> items, std::optional<Rect> screen);

    std::span<const CanvasBatch> Batches() const { return m_Batches; }
    /// Whether an opaque graphic fills the whole screen, so that nothing drawn before the canvas shows.
    bool CoversScreen() const { return m_CoversScreen; }

private:
    /// A batch in the making.
    struct Group
    {
        DrawState State;
        std::vector<Rect> Footprints;
        Rect Extent;
        std::vector<std::uint32_t> Indices;

        bool Overlaps(const Rect& footprint) const;
        void Cover(const Rect& footprint);
    };

    void Add(const DrawItem& item, const std::optional<Rect>& screen);
    Group& GroupFor(const DrawState& state, const Rect& footprint);
    void AddWhole(Group& group, std::span<const std::uint32_t> indices);
    void AddClipped(Group& group, std::span<const std::uint32_t> indices, const Rect& clip);
    void Publish();

    std::vector<Group> m_Groups;
    std::vector<UiVertex> m_Vertices;
    /// The vertices of the item that is being added, in the space of the canvas.
    std::vector<UiVertex> m_Placed;
    Ptr<Mesh> m_Mesh;
    std::vector<CanvasBatch> m_Batches;
    bool m_CoversScreen = false;
};

} // namespace engine

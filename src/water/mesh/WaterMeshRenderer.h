#pragma once

#include "base/math/Bounds.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace HVN {

/// Draws the water's mesh, and of it only the pieces that the camera can see. The endless sea's mesh reaches the far
/// clip in every direction, while a camera sees a small part of it, and the renderer shades every vertex of a draw
/// and sets up every triangle. Each camera gets a mesh of the pieces in its view, made again only when that set
/// changes. The vertices keep their values and the triangles their order, so that what is drawn stays the same.
/// Main thread only.
class WaterMeshRenderer final : public engine::MeshRenderer
{
public:
    static void RegisterType();

    const engine::Mesh* MeshFor(const engine::Camera& camera) override;

    /// How far the water's shader may move a vertex from where the mesh has it along any axis, in world units;
    /// infinite, every piece is drawn.
    float Reach = 0;
    /// Whether the box below the surface, the triangles whose vertices are all black, is drawn: while the camera
    /// stands high above the sea the shader drops it.
    bool DrawsBox = true;

    /// The triangles of the mesh that the last call to `MeshFor` drew, for tests.
    int TrianglesDrawn() const { return m_TrianglesDrawn; }

private:
    /// A few neighbouring triangles of the source mesh, tested against the view as one.
    struct Piece
    {
        base::Bounds Bounds;
        bool IsBox = false;
    };

    /// What one camera saw last, and the mesh made of it.
    struct View
    {
        const engine::Camera* Camera = nullptr;
        std::vector<bool> Shown;
        base::Ptr<engine::Mesh> Mesh;
        int Triangles = 0;
    };

    void Split(const engine::Mesh& mesh);
    std::vector<bool> ShownTo(const engine::Camera& camera) const;
    void Make(View& view) const;

    /// The mesh that the pieces were made of, and its version then.
    base::Ptr<engine::Mesh> m_Source;
    unsigned m_SourceVersion = 0;
    std::vector<Piece> m_Pieces;
    /// The piece of each triangle of the source.
    std::vector<std::uint32_t> m_PieceOf;
    std::vector<View> m_Views;
    int m_TrianglesDrawn = 0;
};

} // namespace HVN

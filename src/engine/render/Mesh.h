#pragma once

#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/assets/Asset.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class GlMesh;
class MeshRenderer;

/// Triangles in one or more sub-meshes over shared vertices; front faces run clockwise. Each vertex stream is empty or
/// has one entry per position. The index width follows from the vertex count. Main thread only.
class Mesh : public Asset
{
public:
    static constexpr int kUvSets = 4;

    Mesh();
    Mesh(const Mesh&) = delete;
    ~Mesh() override;
    static void RegisterType();

    void Clear();
    int VertexCount() const { return static_cast<int>(m_Vertices.size()); }

    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    void SetNormals(std::vector<Vector3> normals);
    /// A mesh without colours is white.
    const std::vector<Color32>& Colors() const { return m_Colors; }
    void SetColors(std::vector<Color32> colors);
    const std::vector<Vector2>& Uvs(int set = 0) const { return m_Uvs.at(set); }
    void SetUvs(int set, std::vector<Vector2> uvs);

    int SubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    void SetSubMeshCount(int count);
    /// Empty for a sub-mesh that does not exist.
    const std::vector<std::uint32_t>& Triangles(int subMesh = 0) const;
    /// Adds sub-meshes as needed.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);

    /// Encloses the vertices, unless other bounds were set since the vertices last were.
    const Bounds& LocalBounds() const;
    void SetLocalBounds(const Bounds& bounds);
    /// Gives each vertex the area-weighted normal of the triangles that share it.
    void RecalculateNormals();

    void OnLoaded() override;

    /// Grows with every change.
    unsigned Version() const { return m_Version; }
    /// The copy on the GPU, brought up to date. For the renderer only.
    GlMesh& Gpu() const;

private:
    friend class MeshRenderer;

    /// The enabled renderers that show it hear of every change of its bounds. Watching twice or not at all is
    /// harmless.
    bool Watches(const MeshRenderer& renderer) const;
    void Watch(MeshRenderer& renderer);
    void Unwatch(MeshRenderer& renderer);
    void TellWatchers() const;

    std::vector<MeshRenderer*> m_Watchers;
    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Color32> m_Colors;
    std::array<std::vector<Vector2>, kUvSets> m_Uvs;
    std::vector<std::vector<std::uint32_t>> m_SubMeshes;
    mutable std::optional<Bounds> m_Bounds;
    unsigned m_Version = 1;
    mutable std::unique_ptr<GlMesh> m_Gpu;
};

} // namespace engine

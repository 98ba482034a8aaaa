#pragma once

#include "base/math/Matrix4x4.h"
#include "engine/Fwd.h"
#include "engine/render/gl/GlHandle.h"

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class Mesh;

/// The vertex and index buffers of a mesh. Main thread only.
class GlMesh
{
public:
    /// Does nothing when it already holds this version.
    void Update(const Mesh& mesh);
    /// Draws once, or once for each instance. Returns the number of triangles.
    int Draw(int subMesh, std::span<const Matrix4x4> instances);

private:
    struct IndexRange
    {
        std::size_t First;
        int Count;
    };

    void UploadVertices(const Mesh& mesh);
    void UploadIndices(const Mesh& mesh);
    void UploadInstances(std::span<const Matrix4x4> instances);

    GlHandle m_Array;
    GlHandle m_Vertices;
    GlHandle m_Indices;
    GlHandle m_Instances;
    std::vector<IndexRange> m_Ranges;
    bool m_WideIndices = false;
    unsigned m_Version = 0;
};

} // namespace engine

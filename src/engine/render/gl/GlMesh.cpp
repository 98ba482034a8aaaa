/*
 * Keeps the data of a mesh in GL buffers and draws parts of it. Update() packs the vertex streams
 * one after another into one buffer and the indices of the submeshes into another, noting where
 * each submesh starts; Draw() looks that range up. The vertex array remembers the attribute layout
 * and the index buffer, so Update() binds it before uploading, and Draw() has only to bind it
 * again. Until Update() has filled the ranges, Draw() returns 0.
 */
#include "engine/render/gl/GlMesh.h"

#include "base/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/VertexAttribute.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

/// The highest 16-bit index would restart the primitive on some drivers.
constexpr int kMostVerticesForShortIndices = 65535;

// One vertex attribute. Bytes is a view of the mesh's own array, so it must be used before the
// mesh changes.
struct Stream
{
    unsigned Location;
    int Components;
    GLenum Type;
    std::span<const std::byte> Bytes;
};

// While a buffer is bound, GL takes its pointer arguments as byte offsets into that buffer.
const void* BufferOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

std::vector<Stream> StreamsOf(const Mesh& mesh)
{
    // A stream of the wrong length counts as absent; the GPU would read past its end.
    const auto bytesOf = [&mesh](const auto& values) {
        return values.size() == mesh.Vertices().size() ? std::as_bytes(std::span(values))
                                                       : std::span<const std::byte>();
    };
    std::vector<Stream> streams{{VertexAttribute::Position, 3, GL_FLOAT, bytesOf(mesh.Vertices())},
                                {VertexAttribute::Normal, 3, GL_FLOAT, bytesOf(mesh.Normals())},
                                {VertexAttribute::Color, 4, GL_UNSIGNED_BYTE, bytesOf(mesh.Colors())}};
    for (int set = 0; set < Mesh::kUvSets; ++set) {
        streams.push_back({VertexAttribute::FirstUv + set, 2, GL_FLOAT, bytesOf(mesh.Uvs(set))});
    }
    return streams;
}

template <class Index>
void UploadIndexBuffer(const std::vector<Index>& indices)
{
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(indices).size_bytes(), indices.data(), GL_STATIC_DRAW);
}

} // namespace

void GlMesh::Update(const Mesh& mesh)
{
    // The handle reads as false after its context has closed, so an unchanged version is still
    // uploaded again in a new one.
    if (m_Array && m_Version == mesh.Version()) {
        return;
    }
    if (!m_Array) {
        m_Array = GlHandle(GlHandle::Kind::VertexArray);
        m_Vertices = GlHandle(GlHandle::Kind::Buffer);
        m_Indices = GlHandle(GlHandle::Kind::Buffer);
    }
    m_Version = mesh.Version();
    glBindVertexArray(m_Array.Name());
    UploadVertices(mesh);
    UploadIndices(mesh);
}

void GlMesh::UploadVertices(const Mesh& mesh)
{
    std::vector<std::byte> bytes;
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Name());
    for (const Stream& stream : StreamsOf(mesh)) {
        if (stream.Bytes.empty()) {
            glDisableVertexAttribArray(stream.Location);
            continue;
        }
        glEnableVertexAttribArray(stream.Location);
        // The offset is what has been packed so far: with 100 vertices the positions take 1200
        // bytes, so the normals start at 1200. Bytes are normalised, so a colour of 255 reaches
        // the shader as 1.0.
        glVertexAttribPointer(stream.Location, stream.Components, stream.Type, stream.Type == GL_UNSIGNED_BYTE, 0,
                              BufferOffset(bytes.size()));
        bytes.insert(bytes.end(), stream.Bytes.begin(), stream.Bytes.end());
    }
    // The attribute pointers hold only a buffer and an offset, so the storage can follow once its
    // full size is known.
    glBufferData(GL_ARRAY_BUFFER, std::ssize(bytes), bytes.data(), GL_STATIC_DRAW);
}

void GlMesh::UploadIndices(const Mesh& mesh)
{
    std::vector<std::uint32_t> indices;
    m_Ranges.clear();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<std::uint32_t>& triangles = mesh.Triangles(subMesh);
        // First counts indices, not bytes: submeshes of 36 and 12 indices give {0, 36} and {36,
        // 12}.
        m_Ranges.push_back({indices.size(), static_cast<int>(triangles.size())});
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
    // Without ranges Draw() passes over every submesh. The version is already stored, so the
    // message does not return with each Update() of the same mesh.
    if (!indices.empty() && std::ranges::max(indices) >= mesh.Vertices().size()) {
        LogError("Mesh '" + mesh.Name + "' is not drawn: a triangle names a vertex that it does not have");
        m_Ranges.clear();
        return;
    }

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Name());
    // With 65535 vertices the highest index is 65534, which still fits in 16 bits; one more vertex
    // needs 32.
    m_WideIndices = mesh.VertexCount() > kMostVerticesForShortIndices;
    if (m_WideIndices) {
        UploadIndexBuffer(indices);
    } else {
        UploadIndexBuffer(std::vector<std::uint16_t>(indices.begin(), indices.end()));
    }
}

void GlMesh::UploadInstances(std::span<const Matrix4x4> instances)
{
    if (!m_Instances) {
        m_Instances = GlHandle(GlHandle::Kind::Buffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_Instances.Name());
    glBufferData(GL_ARRAY_BUFFER, instances.size_bytes(), instances.data(), GL_STREAM_DRAW);
    // A matrix attribute fills four locations in a row, one for each column. The divisor of 1
    // moves on to the next matrix per instance instead of per vertex.
    for (unsigned column = 0; column < 4; ++column) {
        const unsigned location = VertexAttribute::FirstOfInstanceMatrix + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              BufferOffset(column * sizeof(Vector4)));
        glVertexAttribDivisor(location, 1);
    }
}

int GlMesh::Draw(int subMesh, std::span<const Matrix4x4> instances)
{
    if (subMesh < 0 || subMesh >= std::ssize(m_Ranges)) {
        return 0;
    }
    const IndexRange range = m_Ranges[subMesh];
    glBindVertexArray(m_Array.Name());
    if (!instances.empty()) {
        UploadInstances(instances);
    }
    const int copies = std::max(static_cast<int>(instances.size()), 1);
    const std::size_t indexSize = m_WideIndices ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    glDrawElementsInstanced(GL_TRIANGLES, range.Count, m_WideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                            BufferOffset(range.First * indexSize), copies);
    // A range of 36 indices drawn for 10 instances counts as 120 triangles.
    return range.Count / 3 * copies;
}

} // namespace engine

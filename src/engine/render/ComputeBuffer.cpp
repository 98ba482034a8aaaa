#include "engine/render/ComputeBuffer.h"

#include "base/object/Ref.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlHandle.h"
#include "engine/tasks/MainThread.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace engine {

ComputeBuffer::ComputeBuffer(int count, int stride)
    : m_Count(std::max(count, 1)), m_Stride(std::max(stride, 4)), m_Handle(std::make_unique<GlHandle>())
{}

ComputeBuffer::~ComputeBuffer() = default;

unsigned ComputeBuffer::Gpu() const
{
    if (!*m_Handle) {
        *m_Handle = GlHandle(GlHandle::Kind::Buffer);
        const std::vector<std::byte> zeros(static_cast<std::size_t>(m_Count) * m_Stride);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, m_Handle->Name());
        glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(), GL_DYNAMIC_COPY);
    }
    return m_Handle->Name();
}

void ComputeBuffer::SetData(std::span<const std::byte> bytes)
{
    if (GlDevice::Current() == nullptr) {
        return;
    }
    const std::size_t size = std::min(bytes.size(), static_cast<std::size_t>(m_Count) * m_Stride);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, Gpu());
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(size), bytes.data());
}

std::optional<std::vector<std::byte>> ComputeBuffer::GetData() const
{
    // A read that got nothing says so: zeros in its place passed for what the GPU held.
    if (GlDevice::Current() == nullptr) {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(m_Count) * m_Stride);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, Gpu());
    // ES has no call that copies a buffer out; mapping it for reading does.
    const void* mapped =
        glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), GL_MAP_READ_BIT);
    if (mapped == nullptr) {
        return std::nullopt;
    }
    std::memcpy(bytes.data(), mapped, bytes.size());
    // The copy is lost when the driver reports that the buffer changed while it was mapped.
    if (glUnmapBuffer(GL_SHADER_STORAGE_BUFFER) == GL_FALSE) {
        return std::nullopt;
    }
    return bytes;
}

void ComputeBuffer::RequestReadback(std::function<void(std::optional<std::vector<std::byte>>)> done)
{
    const Ref<ComputeBuffer> self = this;
    std::optional<std::vector<std::byte>> bytes = GetData();
    MainThread::Post(
        Action<>(self, [done = std::move(done), bytes = std::move(bytes)]() mutable { done(std::move(bytes)); }));
}

void ComputeBuffer::Release()
{
    *m_Handle = GlHandle();
}

} // namespace engine

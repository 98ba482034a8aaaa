#pragma once

#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "engine/Fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class GlHandle;

/// A block of GPU memory that compute programs read and write as a `buffer` of GLSL, `count` elements of `stride`
/// bytes. Its GL buffer is made on first use; without a GL context it holds zeros. Main thread only.
class ComputeBuffer : public Object
{
public:
    ComputeBuffer(int count, int stride);
    ~ComputeBuffer() override;

    int Count() const { return m_Count; }

    void SetData(std::span<const std::byte> bytes);
    /// What the GPU holds now; waits for the work that writes it. None when nothing could be read: without a GL
    /// context, or when the driver refuses to map the buffer.
    std::optional<std::vector<std::byte>> GetData() const;
    /// Hands what the GPU holds to `done` in a later frame, on the main thread, unless the buffer is gone by then;
    /// none when the read failed.
    void RequestReadback(std::function<void(std::optional<std::vector<std::byte>>)> done);
    /// Frees the GPU's memory; a later use makes it again, with zeros.
    void Release();

    /// The GL buffer's name, made if missing. For the renderer only.
    unsigned Gpu() const;

private:
    int m_Count;
    int m_Stride;
    std::unique_ptr<GlHandle> m_Handle;
};

} // namespace engine

#pragma once

#include "engine/render/Texture.h"

#include <memory>

namespace engine {

class RenderTexture;

/// A cube map that lives on the GPU only: six square faces of four 16-bit floats, filled by copying render textures
/// into them. Shaders sample it as a `samplerCube`. Main thread only.
class Cubemap : public Texture
{
public:
    /// Faces, in the order of their numbers.
    enum class Face
    {
        PositiveX,
        NegativeX,
        PositiveY,
        NegativeY,
        PositiveZ,
        NegativeZ,
    };

    /// A size below 1 counts as 1.
    explicit Cubemap(int size);
    ~Cubemap() override;

    /// Copies the colour of a render texture into a face, scaled to the face's size. Nothing without a GL context.
    void CopyFace(const RenderTexture& source, Face face);
    /// Frees the GPU's memory; the next use makes new memory, with undefined contents.
    void Release();

    void Bind() const override;

private:
    struct Gpu;
    std::unique_ptr<Gpu> m_Gpu;
};

} // namespace engine

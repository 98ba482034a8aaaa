#pragma once

#include "base/math/Color.h"
#include "base/object/Ptr.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlTexture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class TextureFormat
{
    Rgba32,
    /// One byte of coverage, sampled as white with that alpha.
    Alpha8,
    /// Four 32-bit floats, for data. Always sampled unfiltered.
    RgbaFloat,
};

/// A picture held in memory, bottom row first. Changes reach the GPU when it is next drawn. Main thread only.
class Texture2D : public Texture
{
public:
    Texture2D() = default;
    /// Starts transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::Rgba32);
    static void RegisterType();

    static const Ptr<Texture2D>& White();
    /// Reads a PNG or JPEG file's bytes; empty when they are neither.
    static Ptr<Texture2D> Decode(std::span<const std::uint8_t> file);
    std::vector<std::uint8_t> EncodePng() const;
    std::vector<std::uint8_t> EncodeJpeg(int quality = 75) const;

    TextureFormat PixelFormat() const { return m_Format; }
    /// Discards the contents.
    void Resize(int width, int height);

    /// Coordinates are clamped to the picture.
    Color32 GetPixel(int x, int y) const;
    /// A pixel outside the picture is ignored.
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);

    /// Rows without padding, in the texture's format.
    std::span<const std::uint8_t> Bytes() const { return m_Bytes; }
    /// Counts as a change; ask again for every later one.
    std::span<std::uint8_t> EditBytes();

    void OnLoaded() override;
    void Bind() const override;
    void Prepare() const override;

private:
    std::size_t OffsetOf(int x, int y) const;

    TextureFormat m_Format = TextureFormat::Rgba32;
    std::vector<std::uint8_t> m_Bytes;
    mutable bool m_Changed = true;
    mutable GlTexture m_Gpu;
};

} // namespace engine

/*
 * Keeps a picture's pixels in one tightly packed byte array and copies them to the GPU when the
 * texture is bound. Whatever hands out or replaces the bytes raises m_Changed, and Bind uploads
 * and lowers it again, so many edits between two draws cost one upload. OffsetOf defines the
 * layout for pixel access, allocation and the check after loading. Rows run from the bottom up
 * here but from the top down in picture files, so decoding and encoding both turn them over.
 */
#include "engine/render/Texture2D.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/gl/GlDevice.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kLongestSide = 16384;
constexpr int kRgbaChannels = 4;

std::size_t BytesPerPixel(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Alpha8:
        return 1;
    case TextureFormat::RgbaFloat:
        return sizeof(Color);
    default:
        return sizeof(Color32);
    }
}

// A side of zero is allowed and gives a texture without bytes.
bool IsValidSize(int width, int height)
{
    return width >= 0 && height >= 0 && width <= kLongestSide && height <= kLongestSide;
}

// Copies the bytes instead of casting the pointer, since a byte array promises neither the
// alignment nor the type of a pixel.
template <class Pixel>
Pixel Load(const std::uint8_t* bytes)
{
    Pixel pixel;
    std::memcpy(&pixel, bytes, sizeof(pixel));
    return pixel;
}

template <class Pixel>
void Store(std::uint8_t* bytes, const Pixel& pixel)
{
    std::memcpy(bytes, &pixel, sizeof(pixel));
}

/// Picture files start with the top row.
std::vector<Color32> RowsFromTop(const Texture2D& texture)
{
    std::vector<Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(texture.Width()) * texture.Height());
    for (int y = texture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < texture.Width(); ++x) {
            pixels.push_back(texture.GetPixel(x, y));
        }
    }
    return pixels;
}

// The stb writer may call this several times for one file, so each piece goes after the last.
void AppendToFile(void* file, void* data, int size)
{
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(file);
    bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : m_Format(format)
{
    Resize(width, height);
}

void Texture2D::RegisterType()
{
    ReflectEnum<TextureFormat>("TextureFormat", {{"Rgba32", TextureFormat::Rgba32},
                                                 {"Alpha8", TextureFormat::Alpha8},
                                                 {"RgbaFloat", TextureFormat::RgbaFloat}});
    Reflect<Texture2D, Texture>("Texture2D").Field("Format", &Texture2D::m_Format).Field("Bytes", &Texture2D::m_Bytes);
}

const Ptr<Texture2D>& Texture2D::White()
{
    static const Ptr<Texture2D> white = [] {
        const auto texture = New<Texture2D>(1, 1);
        texture->Name = "White";
        texture->Filter = FilterMode::Point;
        texture->Fill(Color::White);
        return texture;
    }();
    return white;
}

Ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> file)
{
    // The decoder knows more formats than these two, and a downloaded file should not reach them.
    const bool isPngOrJpeg =
        file.size() > 2 && ((file[0] == 0x89 && file[1] == 'P') || (file[0] == 0xFF && file[1] == 0xD8));
    // The decoder takes the length as an int, so a longer file is refused before the cast.
    if (!isPngOrJpeg || file.size() > std::numeric_limits<int>::max()) {
        return nullptr;
    }
    const int size = static_cast<int>(file.size());
    int width = 0;
    int height = 0;
    // Reads only the header first, so a picture of excessive size is refused before its pixels are
    // allocated.
    if (stbi_info_from_memory(file.data(), size, &width, &height, nullptr) == 0 || !IsValidSize(width, height)) {
        return nullptr;
    }
    // Asking for four channels makes the decoder expand grey and RGB pictures too, so the rows
    // match the texture's default format.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(file.data(), size, &width, &height, nullptr, kRgbaChannels), &stbi_image_free);
    if (!pixels) {
        return nullptr;
    }
    const auto texture = New<Texture2D>(width, height);
    for (int y = 0; y < height; ++y) {
        // In a picture of three rows, row 0 here comes from the decoded row 2.
        std::copy_n(pixels.get() + texture->OffsetOf(0, height - 1 - y), width * kRgbaChannels,
                    texture->m_Bytes.data() + texture->OffsetOf(0, y));
    }
    return texture;
}

std::vector<std::uint8_t> Texture2D::EncodePng() const
{
    std::vector<std::uint8_t> file;
    // The stride of 0 tells stb that rows follow each other without gaps. The temporary pixels
    // live until the call has returned.
    stbi_write_png_to_func(&AppendToFile, &file, m_Width, m_Height, kRgbaChannels, RowsFromTop(*this).data(), 0);
    return file;
}

std::vector<std::uint8_t> Texture2D::EncodeJpeg(int quality) const
{
    std::vector<std::uint8_t> file;
    // JPEG has no alpha, so the writer drops that channel.
    stbi_write_jpg_to_func(&AppendToFile, &file, m_Width, m_Height, kRgbaChannels, RowsFromTop(*this).data(), quality);
    return file;
}

void Texture2D::Resize(int width, int height)
{
    // Checked before anything is assigned, so a refused size leaves the texture as it was.
    if (!IsValidSize(width, height)) {
        throw std::invalid_argument("a texture cannot be " + std::to_string(width) + " x " + std::to_string(height));
    }
    m_Width = width;
    m_Height = height;
    // The offset of the row past the last is the size of the whole picture: 4 x 3 in Alpha8 gives
    // 12. It reads m_Width, which must be set by now.
    m_Bytes.assign(OffsetOf(0, height), 0);
    m_Changed = true;
}

Color32 Texture2D::GetPixel(int x, int y) const
{
    // Without pixels the clamp below would get an upper limit of -1, under its lower one.
    if (m_Bytes.empty()) {
        return {};
    }
    const std::uint8_t* pixel = &m_Bytes[OffsetOf(std::clamp(x, 0, m_Width - 1), std::clamp(y, 0, m_Height - 1))];
    switch (m_Format) {
    case TextureFormat::Alpha8:
        return {255, 255, 255, *pixel};
    case TextureFormat::RgbaFloat:
        // Becomes a Color32 on return, so the exact floats are to be had only through Bytes.
        return Load<Color>(pixel);
    default:
        return Load<Color32>(pixel);
    }
}

void Texture2D::SetPixel(int x, int y, Color32 color)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return;
    }
    std::uint8_t* pixel = &EditBytes()[OffsetOf(x, y)];
    switch (m_Format) {
    case TextureFormat::Alpha8:
        *pixel = color.a;
        break;
    case TextureFormat::RgbaFloat:
        Store<Color>(pixel, color);
        break;
    default:
        Store(pixel, color);
        break;
    }
}

void Texture2D::Fill(Color32 color)
{
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            SetPixel(x, y, color);
        }
    }
}

std::span<std::uint8_t> Texture2D::EditBytes()
{
    // Raised when the span is handed out, not when it is written to, so writes made after the next
    // Bind need a new call.
    m_Changed = true;
    return m_Bytes;
}

void Texture2D::OnLoaded()
{
    // Loading fills the fields through reflection, past the checks in Resize. The size is tested
    // first, so that no offset is computed from a negative one.
    if (!IsValidSize(m_Width, m_Height) || m_Bytes.size() != OffsetOf(0, m_Height)) {
        throw std::runtime_error("the pixels of texture '" + Name + "' do not fit its size");
    }
    m_Changed = true;
}

void Texture2D::Bind() const
{
    // Unchanged pixels are uploaded as well when there is no GPU copy yet.
    if (m_Changed || !m_Gpu.Exists()) {
        m_Gpu.Upload(m_Width, m_Height, m_Format, m_Bytes.data());
        m_Changed = false;
    }
    m_Gpu.Bind(m_Format == TextureFormat::RgbaFloat ? FilterMode::Point : Filter, Wrap);
}

void Texture2D::Prepare() const
{
    // Every draw binds its textures afresh, so the binding left behind here does no harm.
    if (GlDevice::Current() != nullptr) {
        Bind();
    }
}

std::size_t Texture2D::OffsetOf(int x, int y) const
{
    // Widened before multiplying: the largest float picture takes 16384 * 16384 * 16 bytes, which
    // is 2^32 and too much for an int.
    return (static_cast<std::size_t>(y) * m_Width + x) * BytesPerPixel(m_Format);
}

} // namespace engine

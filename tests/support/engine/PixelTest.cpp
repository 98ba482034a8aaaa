/*
 * Reads drawn frames and render textures back into memory for tests to compare, and throws when a
 * read-back yields nothing. Snapshots draw the scene as it stands, without stepping the loop,
 * while the pixel fixture steps one frame with drawing and keeps the picture. Its pixels can
 * therefore be read only after a draw.
 */
#include "support/engine/PixelTest.h"

#include "base/files/File.h"
#include "engine/host/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <utility>

// GoogleTest finds this through the argument's namespace and uses it to show colours in failure
// messages.
void base::PrintTo(const Color32& color, std::ostream* out)
{
    *out << '#' << Color(color).ToHtmlRgba();
}

namespace test {

using namespace engine;

namespace {

// Compares each channel by itself, limits included: with a tolerance of 2, 100 accepts 98 to 102.
// Alpha is not compared.
MATCHER_P2(IsNear, expected, tolerance, "is about " + testing::PrintToString(expected))
{
    return std::abs(arg.r - expected.r) <= tolerance && std::abs(arg.g - expected.g) <= tolerance &&
           std::abs(arg.b - expected.b) <= tolerance;
}

Ptr<Texture2D> Captured()
{
    Ptr<Texture2D> picture = Graphics::CaptureFrame();
    if (!picture) {
        throw std::runtime_error("The frame could not be read back.");
    }
    return picture;
}

} // namespace

Ptr<Texture2D> PixelsOf(const RenderTexture& texture)
{
    Ptr<Texture2D> picture = texture.ReadPixels();
    if (!picture) {
        throw std::runtime_error("The render texture could not be read back.");
    }
    return picture;
}

std::vector<float> FloatsOf(const RenderTexture& texture)
{
    std::optional<std::vector<float>> floats = texture.ReadFloats();
    if (!floats) {
        throw std::runtime_error("The render texture could not be read back.");
    }
    return *std::move(floats);
}

std::filesystem::path ScreenshotFolder()
{
    // The link names the running program: /build/bin/tests gives /build/screenshots.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
}

void Snapshots::OpenHost()
{
    if (!m_Host) {
        m_Host.emplace();
    }
}

Ptr<Texture2D> Snapshots::Take()
{
    OpenHost();
    RenderPipeline::DrawFrame();
    return Captured();
}

Ptr<Texture2D> Snapshots::Save(const std::string& name)
{
    const Ptr<Texture2D> picture = Take();
    File::WriteBytes((ScreenshotFolder() / (name + ".png")).string(), picture->EncodePng());
    return picture;
}

PixelTest::PixelTest()
{
    Screen::SetSize(100, 100);
    Pictures.OpenHost();
}

void PixelTest::Draw()
{
    // The manual clock and the loop advance by the same amount, so the two agree on the time.
    TheClock.AdvanceSeconds(kFrame);
    FrameLoop::Step(kFrame, Drawing::Yes);
    m_Picture = Captured();
}

Color32 PixelTest::Pixel(int x, int y) const
{
    return m_Picture->GetPixel(x, y);
}

testing::Matcher<Color32> IsColor(Color32 expected, int tolerance)
{
    return IsNear(expected, tolerance);
}

} // namespace test

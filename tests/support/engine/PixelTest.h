#pragma once

#include "base/math/Color.h"
#include "engine/host/OffscreenHost.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/engine/EngineTest.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace base {

void PrintTo(const Color32& color, std::ostream* out);

} // namespace base

namespace test {

/// screenshots/ in the build folder, where pictures and other records of a test are kept for people to look at.
std::filesystem::path ScreenshotFolder();

/// Draws the scenes as they are now, without running a frame, and reads the picture back.
/// It opens an offscreen host on first use, so a test that never looks pays nothing for drawing.
class Snapshots
{
public:
    base::Ptr<engine::Texture2D> Take();
    /// Also writes the picture to screenshots/<name>.png in the build folder, for people to look at.
    base::Ptr<engine::Texture2D> Save(const std::string& name);
    /// Only needed before blits and the like, which draw outside a snapshot.
    void OpenHost();

private:
    std::optional<engine::OffscreenHost> m_Host;
};

/// An engine test that looks at pixels. The screen is 100 x 100 until the test sets another size.
class PixelTest : public EngineTest
{
public:
    PixelTest();

    /// Runs a frame and keeps its picture.
    void Draw();
    /// Of that picture, from the bottom left.
    base::Color32 Pixel(int x, int y) const;

    Snapshots Pictures;

private:
    base::Ptr<engine::Texture2D> m_Picture;
};

/// What the texture holds; throws when the read fails, so that a failed read fails the test rather than passing for
/// a black picture.
base::Ptr<engine::Texture2D> PixelsOf(const engine::RenderTexture& texture);
/// Its four floats for each pixel, bottom row first; throws when the read fails, as above.
std::vector<float> FloatsOf(const engine::RenderTexture& texture);

/// Matches a pixel whose red, green and blue are each within `tolerance` of 255 steps.
testing::Matcher<base::Color32> IsColor(base::Color32 expected, int tolerance = 2);

} // namespace test

/*
 * Captures the screen and resizes pictures. ScaleTexture walks over the target's pixels, maps each
 * one back to a point in the source and lets BilinearInterpolation blend the colour there.
 */
#include "script/common/TextureUtil.h"

#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptCore::TextureUtil {

Ptr<Texture2D> ScreenShot()
{
    return Graphics::CaptureFrame();
}

Ptr<Texture2D> ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight)
{
    const Ptr<Texture2D> scaled = New<Texture2D>(targetWidth, targetHeight);
    // Source pixels per target pixel. Going from 100 to 200 wide the step is 0.5, so target pixel
    // 3 reads at 1.5, halfway between source pixels 1 and 2.
    const float stepX = static_cast<float>(source.Width()) / static_cast<float>(targetWidth);
    const float stepY = static_cast<float>(source.Height()) / static_cast<float>(targetHeight);
    for (int i = 0; i < targetHeight; ++i) {
        for (int j = 0; j < targetWidth; ++j) {
            scaled->SetPixel(
                j, i, BilinearInterpolation(source, stepX * static_cast<float>(j), stepY * static_cast<float>(i)));
        }
    }
    return scaled;
}

Color32 BilinearInterpolation(const Texture2D& source, float x, float y)
{
    const int width = source.Width();
    const int height = source.Height();
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    // Clamping repeats the border pixel: at x = 99.5 in a source 100 wide, the right neighbour 100
    // becomes 99. The source needs at least one pixel each way, or the clamp's bounds would cross.
    const int x0 = std::clamp(left, 0, width - 1);
    const int y0 = std::clamp(top, 0, height - 1);
    const int x1 = std::clamp(left + 1, 0, width - 1);
    const int y1 = std::clamp(top + 1, 0, height - 1);
    const float fx = std::clamp(x - static_cast<float>(left), 0.0f, 1.0f);
    const float fy = std::clamp(y - static_cast<float>(top), 0.0f, 1.0f);
    const auto blend = [](Color32 a, Color32 b, float t) {
        const auto mix = [t](std::uint8_t p, std::uint8_t q) {
            // Rounds instead of cutting off: halfway from 10 to 13 is 11.5 and gives 12. With t
            // between 0 and 1 the result stays within a byte.
            return static_cast<std::uint8_t>(
                std::lround(static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t));
        };
        return Color32{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    };
    const Color32 upper = blend(source.GetPixel(x0, y0), source.GetPixel(x1, y0), fx);
    const Color32 lower = blend(source.GetPixel(x0, y1), source.GetPixel(x1, y1), fx);
    return blend(upper, lower, fy);
}

} // namespace Q7::ScriptCore::TextureUtil

/*
 * Records a blur as a chain of passes that first shrink the image and then enlarge it again into
 * the target. The source size and radius decide how many levels there are. The level textures come
 * from the temporary pool, and their return is recorded in the same command list, after the passes
 * that use them.
 */
#include "water/render/HV_PyramidBlur.h"

#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace HVN {

using base::Ptr;
using engine::RenderTexture;

HV_PyramidBlur::HV_PyramidBlur() : _sampleScale("_SampleScale") {}

// For 1024 pixels and a radius of 4, l is 10 + 4 - 8 = 6, giving 6 levels and a spread of 0.5. The
// fraction of l goes into the spread, so the blur can grow between two level counts: l = 5.9 gives
// 5 levels and a spread of 1.4.
HV_PyramidBlur::Levels HV_PyramidBlur::LevelsFor(int longerSide, float blurRadius)
{
    const float l = std::log2(static_cast<float>(longerSide)) + blurRadius - 8;
    const int n = static_cast<int>(l);
    // The spread comes from the level count before it is held to its range.
    return {std::clamp(n, 2, kMaxIterations), 0.5f + l - static_cast<float>(n)};
}

void HV_PyramidBlur::ComputeBlurPyramid(float blurRadius, const RTHandle& source, const RTHandle& target,
                                        engine::CommandBuffer& cmd)
{
    if (!_blurMaterial) {
        _blurMaterial = HVN_CoreUtils::CreateMaterial(BlurShaderName);
    }
    if (!source.rt || !target.rt || !_blurMaterial->GetShader()) {
        return;
    }
    const base::Vector2Int size = source.GetScaledSize(RTHandles::ReferenceSize());
    int w = size.x;
    int h = size.y;
    const Levels levels = LevelsFor(std::max(w, h), blurRadius);
    cmd.SetGlobalFloat(_sampleScale, levels.SampleScale);

    // Levels take the target's format, not the source's; only their size is set per level.
    engine::RenderTextureDescriptor format = target.rt->Descriptor();
    std::vector<Ptr<RenderTexture>> down;
    for (int i = 0; i < levels.Count; ++i) {
        format.Width = w;
        format.Height = h;
        const Ptr<RenderTexture> level = RenderTexture::GetTemporary(format);
        level->Name = "BlurDown" + std::to_string(i);
        // The source may fill only part of its texture, so the first pass needs the handle scale.
        // Each level is requested at the size it is drawn at, so later passes read it whole. The
        // first level has the source's full size; halving starts with the second.
        if (i == 0) {
            HVN_Blit::BlitTriangle(cmd, source.rt, RTHandles::ScaleVector(), level, _blurMaterial, 0);
        } else {
            HVN_Blit::BlitTriangle(cmd, down.back(), {1, 1, 1, 1}, level, _blurMaterial, 0);
        }
        down.push_back(level);
        w /= 2;
        h /= 2;
    }
    std::vector<Ptr<RenderTexture>> up;
    Ptr<engine::Texture> last = down.back();
    // Sizes come from the matching level on the way down rather than from doubling: a height of
    // 135 halves to 67, and doubling would give 134.
    for (int k = levels.Count - 2; k >= 0; --k) {
        format.Width = down[static_cast<std::size_t>(k)]->Width();
        format.Height = down[static_cast<std::size_t>(k)]->Height();
        format.HasDepth = false;
        const Ptr<RenderTexture> level = RenderTexture::GetTemporary(format);
        level->Name = "BlurUp" + std::to_string(k);
        up.push_back(level);
        if (k > 0) {
            // This blit sets no scale and relies on the 1, 1, 1, 1 left by the shrinking passes,
            // which LevelsFor guarantees by returning at least two levels.
            HVN_Blit::BlitTriangle(cmd, last, level, _blurMaterial, 1);
            last = level;
        } else {
            // The last doubling goes straight into the target; the level taken for it stays unused.
            HVN_Blit::BlitTriangleRTHandle(cmd, last, {1, 1, 1, 1}, target, _blurMaterial, ClearFlag::None, {}, 1);
        }
    }
    // The passes have only been recorded so far, so the levels are given back through the list,
    // once they have been read.
    for (const Ptr<RenderTexture>& level : down) {
        cmd.ReleaseTemporary(level);
    }
    for (const Ptr<RenderTexture>& level : up) {
        cmd.ReleaseTemporary(level);
    }
}

// The next ComputeBlurPyramid makes the material again.
void HV_PyramidBlur::Release()
{
    _blurMaterial = nullptr;
}

} // namespace HVN

/*
 * Takes one temporary target through its life: allocated, kept, replaced on a new size or name,
 * given back and unlinked. Giving back and unlinking are separate steps, and the format asked for
 * counts only when no earlier target is linked.
 */
#include "engine/render/RenderTexture.h"
#include "water/render/HVN_CoreUtils.h"

#include <gtest/gtest.h>

namespace HVN {
namespace {

using Target = HVN_CoreUtils::TemporaryRenderTexture;

TEST(TemporaryTarget, KeepsItsTargetUntilItsSizeOrNameChanges)
{
    Target target;
    target.Alloc("Waves", 64, 32, 0, engine::RenderTextureFormat::ARGBHalf);
    const auto first = target.rt;
    ASSERT_TRUE(first);
    target.Alloc("Waves", 64, 32, 0, engine::RenderTextureFormat::ARGBHalf);
    EXPECT_EQ(target.rt, first);

    // A new size keeps the first format, whatever is asked for.
    target.Alloc("Waves", 128, 32, 0, engine::RenderTextureFormat::RFloat);
    EXPECT_NE(target.rt, first);
    EXPECT_EQ(target.rt->Width(), 128);
    EXPECT_EQ(target.rt->Format(), engine::RenderTextureFormat::ARGBHalf);

    const auto sized = target.rt;
    target.Alloc("Foam", 128, 32, 0, engine::RenderTextureFormat::ARGBHalf);
    EXPECT_TRUE(target.isInitialized);
    EXPECT_EQ(target.rt->Width(), sized->Width()) << "another name takes a target anew, of the same size";

    // Given back once only; unlinked, the next one takes the format asked for.
    Target* both[] = {&target, nullptr};
    // With false the target is given back but rt stays linked, which is why it still reads as set
    // below. The null entry is passed over.
    HVN_CoreUtils::ReleaseTemporaryRenderTextures(false, both);
    EXPECT_FALSE(target.isInitialized);
    EXPECT_TRUE(target.rt);
    target.Release();
    // Giving back again does nothing more, yet true still unlinks rt on a target already given
    // back.
    target.Release(true);
    EXPECT_FALSE(target.rt);
    target.Alloc("Waves", 16, 16, 0, engine::RenderTextureFormat::RFloat);
    EXPECT_EQ(target.rt->Format(), engine::RenderTextureFormat::RFloat);
}

} // namespace
} // namespace HVN

/*
 * Checks the top-down depth image with its data file, the water surface positions found by rays,
 * and the pyramid blur. The level arithmetic of the blur is tested on plain numbers, while the
 * other tests use the sea scene of the shared fixture. The depth and ray tests draw a frame first,
 * then call the helper and read its result back. The blur test opens a graphics host, records into
 * a command list and compares the target before and after the list is executed.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/water/SeaEffectsScene.h"
#include "water/data/HV_Extensions.h"
#include "water/depth/HV_WaterOrthoDepth.h"
#include "water/render/HV_PyramidBlur.h"
#include "water/system/WaterSystem.h"

#include <cmath>

namespace HVN {
namespace {

using engine::RenderTexture;
using engine::RenderTextureFormat;

TEST(PyramidBlurTest, EachUnitOfRadiusAddsALevelFromTwoToEight)
{
    struct Case
    {
        int Side;
        float Radius;
        int Levels;
        float SampleScale;
    };
    // The unclamped count is log2(side) + radius - 8, truncated, and the spread is 0.5 plus what
    // truncation dropped. For 1024 and 0.9 that is 10 + 0.9 - 8 = 2.9: two levels, spread 0.5 +
    // 0.9 = 1.4. For -3.9 it is -1.9, which truncates towards zero to -1, so the spread is 0.5 -
    // 0.9 = -0.4 while the count is raised to 2.
    for (const Case c : {Case{1024, 0, 2, 0.5f}, Case{1024, 3, 5, 0.5f}, Case{1024, 10, 8, 0.5f}, Case{64, 0, 2, 0.5f},
                         // The spread comes from the count before the clamp, and leaves 0 to 1 with it.
                         Case{1024, 0.9f, 2, 1.4f}, Case{1024, -3.9f, 2, -0.4f}}) {
        const HV_PyramidBlur::Levels levels = HV_PyramidBlur::LevelsFor(c.Side, c.Radius);
        EXPECT_EQ(levels.Count, c.Levels) << c.Side << " px, radius " << c.Radius;
        EXPECT_NEAR(levels.SampleScale, c.SampleScale, 1e-5f) << c.Side << " px, radius " << c.Radius;
    }
}

class DepthAndBlurTest : public test::SeaEffectsScene
{};

TEST_F(DepthAndBlurTest, TheDepthImageLooksStraightDownAtTheGroundAndLeavesTheWaterOut)
{
    DrawFrame();
    const base::Ref<engine::Camera> camera = HV_WaterOrthoDepth::InitializeDepthCamera(-2, 100, Sea->GetNode());
    EXPECT_EQ(camera->GetNode()->Name, "TopViewDepthCamera");
    EXPECT_FALSE(camera->Enabled());
    // A camera for which the water does nothing, whatever layers it is later given.
    camera->CullingMask = -1;
    EXPECT_FALSE(HVN_CoreUtils::CanRenderWaterForCurrentCamera(*camera));
    HVN_CoreUtils::TemporaryRenderTexture depth;
    // The area is 80 m wide and the image 64 texels. The orthographic size is half the extent,
    // hence 40 below, and the camera lets go of its target once the image is drawn.
    HV_WaterOrthoDepth::RenderDepth(*camera, depth, {0, -0.4f, 20}, 80, 64);
    EXPECT_FLOAT_EQ(camera->OrthographicSize, 40);
    EXPECT_EQ(camera->GetNode()->Position(), base::Vector3(0, -0.4f, 20));
    EXPECT_FALSE(camera->TargetTexture);

    // Sampled into floats: the beach rises towards +z, and over open water only the far plane is seen.
    const auto floats = New<RenderTexture>(
        engine::RenderTextureDescriptor{.Width = 64, .Height = 64, .Format = RenderTextureFormat::ARGBFloat});
    engine::Graphics::Blit(depth.rt, floats);
    const std::vector<float> texels = floats->ReadFloats().value();
    // Maps world x and z to the red value of a texel. The image is centred on (0, 20) and spans 80
    // m, so x = 10 gives u = 50 / 80 × 64 = 40 and z = -10 gives v = 0 + 10 / 80 × 64 = 8. Points
    // outside x -40 to 40 or z -20 to 60 would index past the image.
    const auto at = [&](float x, float z) {
        const int u = static_cast<int>((x + 40) / 80 * 64);
        const int v = static_cast<int>((z - 20 + 40) / 80 * 64);
        return texels[static_cast<std::size_t>((v * 64 + u) * 4)];
    };
    // Depth runs from 0 near the camera to 1 at the far plane, so higher ground has the smaller
    // value.
    EXPECT_FLOAT_EQ(at(10, -10), 1) << "the sea's surface is not in the image";
    EXPECT_LT(at(10, 40), 0.1f) << "the plateau stands above the camera's height";
    EXPECT_LT(at(10, 28), at(10, 18)) << "the beach rises";
    EXPECT_LT(at(10, 18), 1);

    const std::string data = engine::Folders::ReadOnly() + "/WaterSystemData/Depth/HV_DepthData";
    auto params = New<OrthoDepthParams>();
    params->SetData(80, {0, -0.4f, 20});
    HV_WaterOrthoDepth::SaveDepthDataToFile(params.Get(), data);
    // Reading is asynchronous, so the result is awaited; it is empty if the file could not be
    // read, which the assertion catches before the fields are used.
    const auto read = Await(HV_Extensions::DeserializeFromFile<OrthoDepthParams>(data));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->OtrhograpicSize, 80);
    EXPECT_FLOAT_EQ(read->PositionZ, 20);
    // The expected error is announced before the call that raises it: a temporary texture that was
    // never allocated cannot be saved.
    test::ExpectError("Can't save ortho depth");
    HV_WaterOrthoDepth::SaveDepthTextureToFile(HVN_CoreUtils::TemporaryRenderTexture{}, data);
}

TEST_F(DepthAndBlurTest, RaysFromAboveFindTheRiversSurfaceAndMissBesideIt)
{
    Camera->SetPosition({-120, 14, -30});
    Camera->SetEulerAngles({30, 0, 0});
    DrawFrame();
    // The river's surface comes once its spline file is read.
    PumpUntil([&] { return static_cast<bool>(River->WaterMesh()); });
    // Sixteen samples a side over 64 m, centred on the given point. Index 8 is the centre: -152 +
    // 8 × 4 = -120. A cell without a hit stays empty, so a cell must be tested before it is
    // dereferenced.
    const auto grid = HV_WaterOrthoDepth::GetSurfacePositions(*River, {-120, 0, 0}, 16, 64);
    ASSERT_EQ(grid.size(), 16u);
    // Four metres a sample, from x = -152 on.
    ASSERT_TRUE(grid[8][8]);
    EXPECT_NEAR(grid[8][8]->y, -0.2f, 0.01f);
    EXPECT_NEAR(grid[8][8]->x, -120, 0.01f);
    EXPECT_TRUE(grid[6][4]);
    EXPECT_FALSE(grid[0][8]) << "36 m beside the river";
    EXPECT_FALSE(grid[15][8]);
    EXPECT_FALSE(River->WaterMeshObject()->GetComponent<engine::MeshCollider>()) << "the collider goes again";
}

TEST_F(DepthAndBlurTest, TheBlurSpreadsAPointOnlyWhenItsListRuns)
{
    Pictures.OpenHost();
    RTHandles::Initialize(128, 128);
    const RTHandle source = RTHandle::Alloc({1, 1}, RenderTextureFormat::ARGBHalf, "BlurSource");
    const RTHandle target = RTHandle::Alloc({1, 1}, RenderTextureFormat::ARGBHalf, "BlurTarget");
    // Both targets start black, so light found in the target later can only come from the blur.
    engine::Graphics::Clear(source.rt, false, base::Color(0, 0, 0, 1));
    engine::Graphics::Clear(target.rt, false, base::Color(0, 0, 0, 1));
    auto dot = New<engine::Texture2D>(128, 128);
    dot->Fill(base::Color32(0, 0, 0, 255));
    // Four white texels around the middle of the 128 pixel image make the dot symmetrical about
    // its centre.
    for (const int x : {63, 64}) {
        for (const int y : {63, 64}) {
            dot->SetPixel(x, y, base::Color32(255, 255, 255, 255));
        }
    }
    // Point sampling keeps the dot's edges hard when it is copied, so that the spreading measured
    // later is the blur's own.
    dot->Filter = engine::FilterMode::Point;
    engine::Graphics::Blit(dot, source.rt);

    HV_PyramidBlur blur;
    engine::CommandBuffer list("Blur");
    blur.ComputeBlurPyramid(2, source, target, list);
    EXPECT_FLOAT_EQ(target.rt->ReadFloats().value()[(64 * 128 + 64) * 4], 0) << "recorded, not yet drawn";
    // The spread is set through the list as well: the global value is still 0 after recording and
    // changes only on execution.
    EXPECT_FLOAT_EQ(engine::Shader::Globals().GetFloat(engine::PropertyId("_SampleScale")), 0);
    list.Execute();
    const std::vector<float> blurred = target.rt->ReadFloats().value();
    const auto at = [&](int x, int y) { return blurred[static_cast<std::size_t>((y * 128 + x) * 4)]; };
    EXPECT_LT(at(64, 64), 0.5f) << "the dot's light spreads";
    EXPECT_GT(at(64, 64), 0.01f);
    // Texel 67 lies three texels outside the dot, which ends at 64, so it was black in the source.
    EXPECT_GT(at(67, 64), 0.001f);
    EXPECT_LT(at(2, 2), 0.01f) << "far corners stay dark";
    // A radius of 2 on 128 pixels: log2(128) + 2 - 8 = 1, so two levels and a spread of 0.5.
    EXPECT_FLOAT_EQ(engine::Shader::Globals().GetFloat(engine::PropertyId("_SampleScale")), 0.5f);
}

} // namespace
} // namespace HVN

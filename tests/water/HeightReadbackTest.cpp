/*
 * Checks that the height read-back answers from a table computed on the graphics side, which
 * reaches the query only in a later frame. The fixture registers the types, bakes the water
 * programs and places the probe; Lift then replaces the waves by a constant height, so that one
 * value is right everywhere. UpdateHeightData requests a table, Step lets it arrive, and Release
 * drops it again.
 */
#include "engine/RegisterTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/engine/BakedContent.h"
#include "support/engine/PixelTest.h"
#include "support/water/WaterContent.h"
#include "water/RegisterTypes.h"
#include "water/heights/HVN_FFT_ToHeightMap.h"

#include <cstring>

namespace HVN {
namespace {

/// The read-back over a displacement that stands still, on a GL context.
class HeightReadbackTest : public test::PixelTest
{
public:
    HeightReadbackTest()
    {
        engine::RegisterTypes();
        // Unqualified, this resolves to the water's own registration in HVN, which follows the
        // engine's.
        RegisterTypes();
        test::BakeWaterPrograms(m_Content);
        Readback = engine::Node::Create("Probe")->AddComponent<HVN_FFT_ToHeightMap>();
        // The probe stands away from the origin, so a query that forgot to subtract its position
        // would miss the table's middle.
        Readback->GetNode()->SetPosition({37, 0, -12});
    }

    /// Waves of one level that lift the whole sea by `height`.
    void Lift(float height)
    {
        auto displacement = New<engine::Texture2D>(4, 4, engine::TextureFormat::RgbaFloat);
        const std::span<std::uint8_t> bytes = displacement->EditBytes();
        for (std::size_t texel = 0; texel < 16; ++texel) {
            // The lift goes into the second channel, and the zeros beside it keep the surface from
            // shifting sideways. Sixteen texels of four floats fill the texture's 256 bytes.
            const float value[4] = {0, height, 0, 1};
            std::memcpy(bytes.data() + texel * sizeof(value), value, sizeof(value));
        }
        // The material exists only after a first UpdateHeightData, so Lift must not be called
        // before that.
        const base::Ptr<engine::Material>& material = Readback->DataHeightMaterial();
        material->SetTexture("HV_DispTex_LOD1", displacement);
        material->SetFloat("HV_FFTDomainSize_LOD1", 20);
        material->EnableKeyword("DETAIL_LEVEL_1");
    }

    base::Ref<HVN_FFT_ToHeightMap> Readback;

private:
    std::optional<test::BakedContent> m_Content;
};

TEST_F(HeightReadbackTest, AnswersFromTheTableThatArrivesInALaterFrame)
{
    int completed = 0;
    Readback->IsDataReadCompleted().Add([&] { ++completed; });
    // This first update creates the material that Lift needs; the second one below renders with
    // the lifted waves.
    Readback->UpdateHeightData(32, 40, 0.5f);
    ASSERT_TRUE(Readback->DataHeightMaterial());
    Lift(0.3f);
    Readback->UpdateHeightData(32, 40, 0.5f);
    // Until the table arrives, the query answers the point itself.
    const HV_WaterSurfaceData waiting = Readback->GetWaterSurfaceData({40, 7, -10});
    EXPECT_TRUE(waiting.IsActualDataReady);
    EXPECT_FLOAT_EQ(waiting.Position.y, 7);
    Step();
    ASSERT_TRUE(Readback->IsHeightDataUpdated());
    // Both updates report their completion, also the one made before the lift.
    EXPECT_EQ(completed, 2);
    // Seen from the probe the points lie at (3, 2), (-16, -19) and (19, 19), within half of the 40
    // passed to the update. The expected height is the water's 0.5 plus the lift of 0.3.
    for (const base::Vector3 point : {base::Vector3(40, 7, -10), base::Vector3(21, 7, -31), base::Vector3(56, 7, 7)}) {
        const HV_WaterSurfaceData answer = Readback->GetWaterSurfaceData(point);
        EXPECT_TRUE(answer.IsActualDataReady);
        EXPECT_NEAR(answer.Position.y, 0.8f, 0.01f) << point.x << ", " << point.z;
        EXPECT_NEAR(answer.Normal.y, 1, 0.01f);
    }
    Readback->Release();
    EXPECT_FALSE(Readback->IsHeightDataUpdated());
    EXPECT_FLOAT_EQ(Readback->GetWaterSurfaceData({40, 7, -10}).Position.y, 7);
}

} // namespace
} // namespace HVN

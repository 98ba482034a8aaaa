/*
 * Checks the ripple simulation twice: by the graphics calls it records, and by the pixels it
 * leaves on a GL context. Interacting objects enter a static registry when enabled. Each call of
 * RenderWaves gathers the near ones into a mesh of triangles, stamps that into an objects map and
 * advances the waves through three rotating buffers. The results are published as global shader
 * properties, which the tests read back. The force, size and registry rules are tested apart from
 * the drawing.
 */
#include "engine/RegisterTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/engine/PixelTest.h"
#include "support/water/WaterContent.h"
#include "water/RegisterTypes.h"
#include "water/buoyancy/HV_WaterDynamicScripts.h"
#include "water/dynamic/HV_DynamicWaves.h"
#include "water/dynamic/HV_InteractWithWater.h"

#include <cmath>

namespace HVN {
namespace {

using base::Vector3;
using engine::GraphicsCall;

/// The ripples on a water at height 0, under a camera that looks straight down; the calls are recorded, not drawn.
class DynamicWavesTest : public test::EngineTest
{
protected:
    DynamicWavesTest()
    {
        engine::RegisterTypes();
        RegisterTypes();
        test::BakeWaterPrograms(m_Content);
        const auto eye = engine::Node::Create("Eye");
        eye->SetPosition({0, 30, 0});
        eye->SetEulerAngles({90, 0, 0});
        Eye = eye->AddComponent<engine::Camera>();
        Waves = engine::Node::Create("Water")->AddComponent<HV_DynamicWaves>();
    }

    // Adding the component is enough to register the boat, as the registry test shows, so a boat
    // made here counts from the next step on.
    base::Ref<HV_InteractWithWater> Boat(Vector3 position, float size = 1)
    {
        const auto node = engine::Node::Create("Boat");
        node->SetPosition(position);
        const auto boat = node->AddComponent<HV_InteractWithWater>();
        boat->Size = size;
        return boat;
    }

    // Runs one simulation step and returns just the calls made by it. With the defaults the
    // buffers are 20 m × 4 = 80 texels wide.
    std::vector<GraphicsCall> Step(int areaSize = 20, int pixelsPerMeter = 4, float rain = 0)
    {
        engine::Graphics::StartRecording();
        Waves->RenderWaves(*Eye, areaSize, pixelsPerMeter, 0.5f, rain);
        return engine::Graphics::StopRecording();
    }

    base::Ref<engine::Camera> Eye;
    base::Ref<HV_DynamicWaves> Waves;

private:
    std::optional<test::BakedContent> m_Content;
};

TEST(InteractWithWaterTest, TheForceIsTheFramesMoveCappedAtOneAndSmallerForLargeObjects)
{
    struct Case
    {
        float Moved, Size, Pressure, Force;
    };
    // The move is capped at 1, so 3 m gives 1 for a small object. Size then scales it down: 0.625
    // at size 5, 0.25 at size 10 and no less at size 20. Pressure is subtracted: 0.5 - 0.1 = 0.4.
    for (const Case c : {Case{3, 0.15f, 0, 1}, Case{0.2f, 0.15f, 0, 0.2f}, Case{3, 10, 0, 0.25f}, Case{3, 20, 0, 0.25f},
                         Case{3, 5, 0, 0.625f}, Case{0.5f, 0.15f, 0.1f, 0.4f}}) {
        EXPECT_FLOAT_EQ(HV_InteractWithWater::ForceOf(c.Moved, 1, c.Size, c.Pressure), c.Force)
            << c.Moved << " m, size " << c.Size;
    }
    // An object of size 2 counts in full when the two heights agree, by half when they are 0.5
    // apart, and not at all from 1 apart on, above or below. The result stops at 0 and does not
    // turn negative at 3.
    EXPECT_FLOAT_EQ(HV_InteractWithWater::SizeRelativeToHeight(2, 0, 0), 2);
    EXPECT_FLOAT_EQ(HV_InteractWithWater::SizeRelativeToHeight(2, 0.5f, 0), 1);
    EXPECT_FLOAT_EQ(HV_InteractWithWater::SizeRelativeToHeight(2, -1, 0), 0);
    EXPECT_FLOAT_EQ(HV_InteractWithWater::SizeRelativeToHeight(2, 3, 0), 0);
}

TEST_F(DynamicWavesTest, TheRegistryListsEachObjectOnceAndFindsThoseStrictlyInsideTheArea)
{
    const auto a = Boat({0, 0, 0});
    const auto b = Boat({5, 0, 0});
    const auto c = Boat({9, 0, 0});
    // The boat is already registered, so this second add must change nothing. Removing and adding
    // it again moves it to the end of the list, behind the other two.
    HV_WaterDynamicScripts::AddInteractScript(*a);
    HV_WaterDynamicScripts::RemoveInteractScript(*a);
    HV_WaterDynamicScripts::AddInteractScript(*a);
    EXPECT_EQ(HV_WaterDynamicScripts::GetInteractScripts().size(), 3u);

    int end = 0;
    // The returned array may be longer than the result: only the first `end` entries are valid,
    // and `end` has to be used as the bound instead of the array's size.
    const auto& near = HV_WaterDynamicScripts::GetInteractScriptsInArea({0, 0, 0}, 9, end);
    ASSERT_EQ(end, 2) << "9 m away is not closer than 9 m";
    EXPECT_EQ(near[0].Get(), b.Get()) << "in the order of enabling";
    EXPECT_EQ(near[1].Get(), a.Get());
    EXPECT_GE(near.size(), 3u);

    c->SetEnabled(false);
    // Disabling has already taken the object out. Removing it once more has no effect, and the
    // count stays at 2.
    HV_WaterDynamicScripts::RemoveInteractScript(*c);
    EXPECT_EQ(HV_WaterDynamicScripts::GetInteractScripts().size(), 2u);
    HV_WaterDynamicScripts::GetInteractScriptsInArea({100, 0, 0}, 9, end);
    EXPECT_EQ(end, 0);
}

TEST_F(DynamicWavesTest, EachStepStampsTheObjectsAndWritesTheOldestOfThreeBuffersFromTheLastTwo)
{
    Boat({1, 0, 1});
    // Two steps fill the first two places of the rotation, so the loop below starts at its third
    // and then sees each buffer as target once.
    Step();
    Step();
    ASSERT_TRUE(Waves->Buffers());
    EXPECT_EQ(Waves->lastWidth, 80);

    // The third step: the objects map cleared and stamped, then the simulation.
    for (int f = 0; f < 3; ++f) {
        const std::vector<GraphicsCall> calls = Step();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].What, GraphicsCall::Kind::Clear);
        EXPECT_EQ(*calls[0].ClearColor, base::Color(0, 0, 0, 1));
        EXPECT_EQ(calls[1].What, GraphicsCall::Kind::DrawMesh);
        EXPECT_EQ(calls[1].Targets, std::vector<std::string>{"dynamicObjectsRT"});
        EXPECT_EQ(calls[1].Pass, 0);
        const GraphicsCall& step = calls[2];
        EXPECT_EQ(step.Shader, "Hidden/Ovalith/HVN/DynamicWaves");
        EXPECT_EQ(step.Pass, 1);
        // At rotation f = 2, 0, 1: the target and the state it reads.
        const char* targets[] = {"2", "3", "1"};
        const char* sources[] = {"1", "2", "3"};
        EXPECT_EQ(step.Targets, (std::vector<std::string>{std::string("dynamicWavesDataRT") + targets[f],
                                                          std::string("dynamicWavesNormalRT") + targets[f]}));
        EXPECT_EQ(step.Source->Name, std::string("dynamicWavesDataRT") + sources[f]);
        // The target of one step is the source of the next and the previous state of the one
        // after. Writing goes 2, 3, 1: when 2 is written, 1 is the last state and 3 the one before
        // it, so the oldest buffer is overwritten and no step reads the texture it draws to.
        const auto& material = *Waves->Material();
        EXPECT_EQ(material.GetTexture(engine::PropertyId("_PrevTex"))->Name,
                  std::string("dynamicWavesDataRT") + targets[(f + 1) % 3]);
        EXPECT_EQ(engine::Shader::Globals().GetTexture(engine::PropertyId("HV_DynamicWaves"))->Name,
                  std::string("dynamicWavesDataRT") + targets[f]);
    }
    EXPECT_FLOAT_EQ(engine::Shader::Globals().GetFloat(engine::PropertyId("HV_DynamicWavesAreaSize")), 20);

    // The buffers are capped at 2048 texels.
    Step(100, 30);
    EXPECT_EQ(Waves->lastWidth, 2048);
    EXPECT_EQ(Waves->Buffers()->at(0).DataRT.rt->Width(), 2048);
}

TEST_F(DynamicWavesTest, NearObjectsGrowTheDrawArraysByHalfAndTheTrianglesSitOnThem)
{
    Step();
    // The arrays start with room for two objects, at three vertices each. Unused places are still
    // part of the mesh, so their vertices must coincide to cover no pixel.
    ASSERT_EQ(Waves->Grid()->VertexCount(), 6);
    for (const Vector3& v : Waves->Grid()->Vertices()) {
        EXPECT_EQ(v, Vector3::Zero) << "no object near: every triangle is degenerate";
    }

    for (int i = 0; i < 3; ++i) {
        Boat({static_cast<float>(i), 0, 0}, 2);
    }
    Step();
    Step();
    // Three objects do not fit in two places; half as many again gives exactly 3.
    EXPECT_EQ(Waves->DrawPointsX().size(), 3u);
    EXPECT_EQ(Waves->Grid()->VertexCount(), 9);
    // The first object, at the area's centre give or take the jitter: a triangle of side 2 × 2 / 20 around (0.5, 0.5).
    const auto& v = Waves->Grid()->Vertices();
    // Vertices are in units of the area, 0 to 1. The two factors are the distances from the centre
    // of an equilateral triangle of side 1 to a corner and to the opposite edge; their sum, 0.866,
    // is its height. The object is therefore at the triangle's centre, with a height of 0.2 ×
    // 0.866 = 0.173.
    EXPECT_NEAR(v[1].y - v[0].y, 0.2f * (0.57735026f + 0.28867513f), 1e-5f);
    EXPECT_NEAR(v[2].x - v[0].x, 0.2f, 1e-5f);
    EXPECT_NEAR(v[1].x, 0.5f, 0.01f);

    Boat({3, 0, 0});
    Boat({4, 0, 0});
    Step();
    // Five objects need two enlargements: 3 grows to 4, as 4.5 is truncated, which is still too
    // few.
    EXPECT_EQ(Waves->DrawPointsX().size(), 6u) << "from 4 to 6";
    EXPECT_EQ(Waves->Grid()->VertexCount(), 18);

    // Released, the arrays start small again and the next step builds all anew; meanwhile the area is gone, so that
    // the water's shader leaves the ripples out.
    Waves->Release();
    EXPECT_FLOAT_EQ(engine::Shader::Globals().GetFloat(engine::PropertyId("HV_DynamicWavesAreaSize")), 0);
    EXPECT_EQ(Waves->DrawPointsX().size(), 2u);
    EXPECT_FALSE(Waves->Grid());
    EXPECT_EQ(Waves->lastWidth, 0);
    Step();
    EXPECT_TRUE(Waves->Material());
}

TEST_F(DynamicWavesTest, RainStartsAboveAThousandthAndReachesItsStrongestAtOne)
{
    // The threshold itself does not count as rain: the value must be greater than 0.001.
    Step(20, 4, 0.001f);
    EXPECT_FALSE(Waves->Material()->IsKeywordEnabled("HV_USE_RAIN_EFFECT"));
    Step(20, 4, 1);
    // The reference is read again after the next step, so it relies on steps keeping the same
    // material.
    const auto& material = *Waves->Material();
    EXPECT_TRUE(material.IsKeywordEnabled("HV_USE_RAIN_EFFECT"));
    EXPECT_NEAR(material.GetFloat(engine::PropertyId("HV_DynamicWavesRainThreshold")), 0.9992f, 1e-6f);
    EXPECT_FLOAT_EQ(material.GetFloat(engine::PropertyId("HV_DynamicWavesRainStrength")), 0.25f);
    Step(20, 4, 0);
    EXPECT_FALSE(material.IsKeywordEnabled("HV_USE_RAIN_EFFECT"));
}

} // namespace
} // namespace HVN

namespace HVN {
namespace {

/// The same ripples on a GL context.
class DynamicWavesPixelsTest : public test::PixelTest
{
protected:
    DynamicWavesPixelsTest()
    {
        engine::RegisterTypes();
        RegisterTypes();
        test::BakeWaterPrograms(m_Content);
        Pictures.OpenHost();
    }

private:
    std::optional<test::BakedContent> m_Content;
};

TEST_F(DynamicWavesPixelsTest, AMovingObjectLeavesRipplesInBothOutputsOfTheStep)
{
    const auto eye = engine::Node::Create("Eye");
    eye->SetPosition({0, 30, 0});
    eye->SetEulerAngles({90, 0, 0});
    const auto camera = eye->AddComponent<engine::Camera>();
    const auto waves = engine::Node::Create("Water")->AddComponent<HV_DynamicWaves>();
    const auto boat = engine::Node::Create("Boat");
    boat->SetPosition({-4, 0, 0});
    boat->AddComponent<HV_InteractWithWater>()->Size = 1.5f;
    for (int frame = 0; frame < 30; ++frame) {
        // The boat moves 0.25 m a frame, from -4 to 3.25. It is moved before the frame advances,
        // and the ripples are drawn last, because the force comes from the distance covered in the
        // frame; a boat at rest would leave the water flat. Step here is the base fixture's, not
        // the recording helper above.
        boat->SetPosition({-4 + 0.25f * static_cast<float>(frame), 0, 0});
        Step();
        waves->RenderWaves(*camera, 20, 4, 0.5f, 0);
    }
    const std::vector<float> heights = engine::Shader::Globals()
                                           .GetTexture(engine::PropertyId("HV_DynamicWaves"))
                                           .As<engine::RenderTexture>()
                                           ->ReadFloats()
                                           .value();
    const std::vector<float> slopes = engine::Shader::Globals()
                                          .GetTexture(engine::PropertyId("HV_DynamicWavesNormal"))
                                          .As<engine::RenderTexture>()
                                          ->ReadFloats()
                                          .value();
    float deepest = 0;
    float steepest = 0;
    // Four floats a texel: the height is in red, and the two slopes are in red and green.
    for (std::size_t i = 0; i < heights.size(); i += 4) {
        deepest = std::max(deepest, std::abs(heights[i]));
        steepest = std::max(steepest, std::abs(slopes[i]) + std::abs(slopes[i + 1]));
    }
    EXPECT_GT(deepest, 0.01f);
    EXPECT_GT(steepest, 0.01f);
    // Far from the boat's track the water is calm.
    const std::size_t corner = (2 * 80 + 2) * 4;
    EXPECT_LT(std::abs(heights[corner]), 1e-4f);
}

} // namespace
} // namespace HVN

/*
 * Steps particle systems by set times and checks how many particles live, where they flew and how
 * they look. Two tests spawn a baked template; the last builds a system in code and reads drawn
 * pixels. The expected numbers follow from rate, bursts, speed and the lengths of the steps
 * together.
 */
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "support/engine/ContentTest.h"
#include "support/engine/PixelTest.h"

namespace engine {
namespace {

using ParticleTest = test::ContentTest;

TEST_F(ParticleTest, EmitsByRateAndBurstUpToItsLimitAndDiesOutAfterAStop)
{
    Bake("template Rain: {ParticleSystem: {Rate: 4, Bursts: [[10, 0.5]], Life: 5}}");
    const Ref<ParticleSystem> rain = Spawn("Rain")->GetComponent<ParticleSystem>();
    Step(0.25f);
    EXPECT_EQ(rain->ParticleCount(), 1);
    Step(1.75f);
    // Two seconds at 4 a second make 8, and the burst of 10 has come round twice: 28.
    EXPECT_EQ(rain->ParticleCount(), 28);
    rain->MaxParticles = 30;
    Step(1);
    EXPECT_EQ(rain->ParticleCount(), 30);

    rain->Stop();
    // A particle lives for 5 seconds, so some outlast this step; 6 seconds after the stop the last
    // is gone.
    Step(1);
    EXPECT_TRUE(rain->IsPlaying());
    Step(5);
    EXPECT_FALSE(rain->IsPlaying());
}

TEST_F(ParticleTest, AParticleIsDrawnWhereItFlewInTheSizeAndColourOfItsAge)
{
    Bake(R"(
template Puff:
  pos: [5, 0, 0]
  ParticleSystem: {Rate: 0, Bursts: 1, Loop: false, Life: 2, Speed: 3, WorldSpace: true,
                   SizeOverLife: [[0, 0], [1, 4]], ColorOverLife: ["#000000", "#ffffff"]}
)");
    const Ref<Node> puff = Spawn("Puff");
    Step();
    // The burst is out by now, so with WorldSpace its particle stays at x 5 and does not follow
    // the node.
    puff->SetPosition({50, 0, 0});
    Step(1);

    const Ref<Camera> camera = Node::Create("Camera")->AddComponent<Camera>();
    const Ref<ParticleRenderer> renderer = puff->GetComponent<ParticleRenderer>();
    const Mesh* mesh = renderer->MeshFor(*camera);
    ASSERT_NE(mesh, nullptr);
    // At age 1 of 2 it has risen by 3, and size and colour are halfway: 2 of 4, and grey.
    EXPECT_EQ(mesh->LocalBounds().Transformed(renderer->MeshToWorld()), Bounds({5, 3, 0}, {2, 2, 0}));
    EXPECT_EQ(mesh->Colors().at(0), Color32(Color::Gray));
    EXPECT_TRUE(renderer->WorldBounds().Contains({6, 4, 0}));
}

using ParticlePixelTest = test::PixelTest;

TEST_F(ParticlePixelTest, WithoutAMaterialAParticleIsARoundDotThatFacesTheCamera)
{
    const Ref<Camera> camera = Node::Create("Camera")->AddComponent<Camera>();
    camera->Orthographic = true;
    camera->GetNode()->SetPosition({0, 20, 0});
    camera->GetNode()->SetEulerAngles({90, 0, 0});
    const Ref<ParticleSystem> system = Node::Create("Spark")->AddComponent<ParticleSystem>();
    system->GetNode()->SetEulerAngles({30, 70, 0});
    system->Rate = 0;
    system->Bursts = {{1, 0}};
    // Without speed the dot stays at the origin, in the middle of the view.
    system->Speed = Vector2::Zero;
    system->Size = {10, 10};
    system->ColorOverLife = Gradient::Between(Color::Red, Color::Red);

    Draw();
    EXPECT_THAT(Pixel(50, 50), test::IsColor(Color::Red));
    EXPECT_THAT(Pixel(50, 65), test::IsColor(Color::Red));
    EXPECT_THAT(Pixel(8, 8), test::IsColor(Color::Black));
}

} // namespace
} // namespace engine

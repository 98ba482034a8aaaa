/*
 * Runs a full-screen fade over a scene that changes colour halfway and checks which picture is
 * visible at each stage. Drawing a frame moves the fade on: BlitTwoScreenshot starts it, the
 * change listener fires at the turning point and recolours the square, and the finish listener
 * fires at the end. The two counters tell the test when each has happened, and how often.
 */
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "map/terrain/RadialFadingTransitionImpl.h"
#include "support/engine/PixelTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using test::IsColor;

/// A square that fills the view, red until the fade's turning point switches it to green, seen through a fade whose
/// material shows the capture wherever the strength is above a tenth.
class RadialFade : public test::PixelTest
{
public:
    RadialFade()
    {
        // _MainTex is the live picture and _Tex the capture. A strength of 0.05 mixes them half
        // and half, and from 0.1 upwards the clamp leaves the capture alone.
        Shader::Add(R"(#pragma shader Test/Fade
                       #pragma fragment
                       uniform sampler2D _MainTex;
                       uniform sampler2D _Tex;
                       uniform float _Strength;
                       void main() {
                           Emit(mix(texture(_MainTex, vUv), texture(_Tex, vUv), clamp(_Strength * 10.0, 0.0, 1.0)));
                       })");
        const Ref<Node> eye = Node::Create("Camera");
        eye->SetPosition({0, 0, -10});
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        camera->Orthographic = true;
        camera->OrthographicSize = 5;
        Fade = eye->AddComponent<RadialFadingTransitionImpl>();
        // Straight lines from (0, 0) to (1, 1) make a curve's value equal to its input, so the
        // frame count can be worked out by hand.
        Fade->m_CurrentCurve = Curve::Linear(0, 0, 1, 1);
        Fade->m_NextCurve = Curve::Linear(0, 0, 1, 1);
        Fade->m_Material = New<Material>("Test/Fade");
        // Stays off until BlitTwoScreenshot enables it, so the first picture is drawn without the
        // fade.
        Fade->SetEnabled(false);

        const Ref<MeshRenderer> square = Node::Create("Square")->AddComponent<MeshRenderer>();
        square->SetSharedMesh(MakeQuad({-10, -10}, {10, 10}));
        square->SetSharedMaterial(New<Material>(Shader::kUnlit));
        square->SharedMaterial()->SetMainColor(Color::Red);
        Square = square;
        Fade->AddChangeTextureListener([this] {
            ++Changes;
            Square->SharedMaterial()->SetMainColor(Color::Green);
        });
        Fade->AddFinishListener([this] { ++Finishes; });
    }

    Ref<RadialFadingTransitionImpl> Fade;
    Ref<MeshRenderer> Square;
    int Changes = 0;
    int Finishes = 0;
};

TEST_F(RadialFade, TheFadeShowsTheCaptureUntilItsTurnThenRunsBackToTheLivePictureAndEnds)
{
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Red));
    Fade->BlitTwoScreenshot();
    EXPECT_TRUE(Fade->IsActiveAndEnabled());

    // Rising at one per second, the turning point at 0.15 comes in the eighth frame of 0.02 s.
    int frames = 0;
    // The limit keeps a fade that never turns from hanging the test.
    while (Changes == 0 && frames < 20) {
        Draw();
        ++frames;
    }
    // Seven frames reach 0.14, short of 0.15; the eighth reaches 0.16.
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(Changes, 1);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Red)) << "the scene turned green, but the old picture still covers it";

    // The count carries on from the first loop, so at most 32 more frames are drawn here.
    while (Finishes == 0 && frames < 40) {
        Draw();
        ++frames;
    }
    EXPECT_EQ(Finishes, 1);
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Fade->IsActiveAndEnabled());
    EXPECT_FALSE(Fade->running());
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Green));
    Pictures.Save("mapterrain-radial-fade-after");
}

} // namespace
} // namespace QEL::Map

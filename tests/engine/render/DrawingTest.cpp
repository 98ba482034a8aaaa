/*
 * Checks what the renderer puts on screen by building small scenes of squares, sprites, lines and
 * text, drawing frames and comparing single pixels with expected colours. The fixture gives each
 * test a camera whose view maps world units to pixels, so a square's centre and size tell which
 * pixels it covers. A test sets up nodes, calls Draw and looks at the frame through Pixel, or
 * takes a texture from Pictures when it needs the picture itself. Many tests then alter one thing
 * and draw again, so their steps depend on the state left by the steps before. A channel at half
 * strength is expected as 128, which is 127.5 rounded up.
 */
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Node.h"
#include "support/engine/PixelTest.h"

namespace engine {
namespace {

using test::IsColor;

/// World x and y are screen pixels here.
class DrawingTest : public test::PixelTest
{
public:
    // An orthographic size is half the height of the view, so 50 around y = 50 shows world y from
    // 0 to 100, and x likewise on a square screen. The camera looks along +z from z = -100, so of
    // two squares the one with the smaller z is nearer.
    static Ref<Camera> AddCamera()
    {
        const auto camera = Node::Create("Camera")->AddComponent<Camera>();
        camera->GetNode()->SetPosition({50, 50, -100});
        camera->Orthographic = true;
        camera->OrthographicSize = 50;
        return camera;
    }

    /// A square of 20 pixels.
    static Ref<MeshRenderer> AddSquare(Vector3 center, Color color, std::string_view shader = Shader::kUnlit)
    {
        // Each call makes a mesh and a material of its own, so a test can recolour or reshape one
        // square without touching another. The quad lies around the node's origin: a centre of 30
        // covers 20 to 40.
        const auto renderer = Node::Create("Square")->AddComponent<MeshRenderer>();
        renderer->GetNode()->SetPosition(center);
        renderer->SetSharedMesh(MakeQuad({-10, -10}, {10, 10}));
        renderer->SetSharedMaterial(New<Material>(shader));
        renderer->SharedMaterial()->SetMainColor(color);
        return renderer;
    }

    // Initialised after the base fixture's constructor and before the test's body, so every test
    // starts with this camera in place.
    Ref<Camera> View = AddCamera();
};

// All squares here share one centre, so the pixel at (50, 50) shows which of them was drawn last
// or won the depth test.
TEST_F(DrawingTest, SeeThroughThingsDrawBySortingOrderThenFromFarToNear)
{
    const auto nearer = AddSquare({50, 50, 0}, Color::Red, Shader::kSprite);
    const auto further = AddSquare({50, 50, 10}, Color::Green, Shader::kSprite);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Red));

    // Order 1 now puts the further square after the nearer one. Half of green over red gives
    // (127.5, 127.5, 0), so a mix proves both the order and the blending.
    further->SortingOrder = 1;
    further->SharedMaterial()->SetMainColor(Color::Green.WithAlpha(0.5f));
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor({128, 128, 0}));

    // Blue at z = 5 stands in front of the green square at z = 10, whose sorting order is still 1.
    // The red one at z = 0 is switched off because it would cover the blue.
    AddSquare({50, 50, 5}, Color::Blue);
    nearer->SetEnabled(false);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Blue)) << "an opaque thing hides what is behind it, whatever the order";
}

TEST_F(DrawingTest, BackFacesAreCulledButMirroredThingsAreNot)
{
    // Half a turn about y through the square's own centre leaves it over the same pixels but
    // facing away, so black means culled and not moved. The scale of -1 below also reverses the
    // winding of the triangles, yet that square still faces the camera and has to stay.
    AddSquare({20, 50, 0}, Color::Red)->GetNode()->SetEulerAngles({0, 180, 0});
    AddSquare({80, 50, 0}, Color::Red)->GetNode()->SetLocalScale({-1, 1, 1});
    Draw();
    EXPECT_THAT(Pixel(20, 50), IsColor(Color::Black));
    EXPECT_THAT(Pixel(80, 50), IsColor(Color::Red));
}

// Three squares use one shader and differ in where _Shade is set: the first has a block, a
// material and a global value, the second lacks the block, and the third has the global value
// alone.
TEST_F(DrawingTest, ValuesComeFromTheBlockThenTheMaterialThenTheGlobals)
{
    Shader::Add(R"(#pragma shader Test/Values
                   #pragma keywords HALF
                   #pragma fragment
                   uniform vec4 _Shade;
                   void main() {
                   #ifdef HALF
                       Emit(_Shade * 0.5);
                   #else
                       Emit(_Shade);
                   #endif
                   })");
    Shader::Globals().SetColor("_Shade", Color::Blue);
    const auto both = AddSquare({20, 50, 0}, {}, "Test/Values");
    both->EditPropertyBlock().SetColor("_Shade", Color::Red);
    both->SharedMaterial()->SetColor("_Shade", Color::Green);
    // Replaces the material that AddSquare made with the first square's, so this one sees the same
    // green but has no property block over it.
    AddSquare({50, 50, 1}, {}, "Test/Values")->SetSharedMaterial(both->SharedMaterial());
    // The keyword goes on this square's own material, so the other two keep the full colour:
    // global blue times 0.5 gives 128 here.
    AddSquare({80, 50, 2}, {}, "Test/Values")->SharedMaterial()->EnableKeyword("HALF");
    Draw();
    EXPECT_THAT(Pixel(20, 50), IsColor(Color::Red));
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Green));
    EXPECT_THAT(Pixel(80, 50), IsColor({0, 0, 128}));

    // The global keyword reaches materials that did not enable it themselves, so the first
    // square's red drops from 255 to 128.
    Shader::SetGlobalKeyword("HALF", true);
    Draw();
    EXPECT_THAT(Pixel(20, 50), IsColor({128, 0, 0}));
}

// Its shadow pass draws a darker square beside the body.
constexpr const char* kShadowedShader = R"(#pragma shader Test/Shadowed
                   #pragma pass BODY
                   #pragma pass SHADOW
                   #pragma vertex
                   void main() {
                   #ifdef PASS_SHADOW
                       StandardVertex(aPosition + vec3(25.0, 0.0, 1.0));
                   #else
                       StandardVertex(aPosition);
                   #endif
                   }
                   #pragma fragment
                   void main() {
                   #ifdef PASS_SHADOW
                       Emit(vec4(0.0, 0.0, 0.5, 1.0));
                   #else
                       Emit(vec4(1.0, 0.0, 0.0, 1.0));
                   #endif
                   })";

// The body around x = 30 covers 20 to 40. The shadow pass moves it by 25, to 45 to 65, and one
// unit back, so x = 62 can be coloured by the shadow pass alone and x = 30 by the body alone.
TEST_F(DrawingTest, ARendererDrawsItselfItsShadowOrOnlyItsShadowAsItsCastingModeSays)
{
    Shader::Add(kShadowedShader);
    const auto square = AddSquare({30, 50, 0}, {}, "Test/Shadowed");
    struct Case
    {
        ShadowCastingMode Mode;
        Color32 Body, Shadow;
    };
    // The same square goes through all modes, so each draw also shows that the mode is read anew
    // and nothing is kept from the mode before.
    for (const Case c :
         {Case{ShadowCastingMode::On, {255, 0, 0}, {0, 0, 128}}, Case{ShadowCastingMode::Off, {255, 0, 0}, {0, 0, 0}},
          Case{ShadowCastingMode::ShadowsOnly, {0, 0, 0}, {0, 0, 128}}}) {
        square->ShadowCasting = c.Mode;
        Draw();
        EXPECT_THAT(Pixel(30, 50), IsColor(c.Body)) << static_cast<int>(c.Mode);
        EXPECT_THAT(Pixel(62, 50), IsColor(c.Shadow)) << static_cast<int>(c.Mode);
    }
}

TEST_F(DrawingTest, MissingAndBrokenShadersDrawInMagentaAndAreReportedOnce)
{
    test::ExpectError("no shader named 'Test/Missing'");
    test::ExpectError("'Test/Broken' does not compile: 0:3");
    Shader::Add("#pragma shader Test/Broken\n#pragma fragment\nvoid main() { nonsense }");
    AddSquare({20, 50, 0}, Color::Red, "Test/Missing");
    AddSquare({80, 50, 0}, Color::Red, "Test/Broken");
    Draw();
    // The second frame meets the same two shaders again; the count of 2 below means one report for
    // each shader, not one for each frame.
    Draw();
    EXPECT_THAT(Pixel(20, 50), IsColor(Color::Magenta));
    EXPECT_THAT(Pixel(80, 50), IsColor(Color::Magenta));
    EXPECT_EQ(test::CountErrors(), 2);
}

// The first draw lets the renderer use the mesh as it was, so the second one fails if anything
// made from the old vertices is still in use.
TEST_F(DrawingTest, AChangedMeshIsDrawnAnewWithWideIndicesAndOneMaterialPerSubMesh)
{
    const auto square = AddSquare({50, 50, 0}, Color::Red);
    Draw();
    Mesh& mesh = *square->SharedMesh();
    // The filler moves the quad's four corners to indices 70000 to 70003, beyond what 16 bits
    // hold. Cut to 16 bits, 70000 would become 4464, a filler vertex at the origin, and the
    // triangles would collapse.
    std::vector<Vector3> vertices(70000);
    // The old corners are copied out of the mesh before SetVertices replaces them.
    vertices.insert(vertices.end(), mesh.Vertices().begin(), mesh.Vertices().end());
    mesh.SetVertices(vertices);
    mesh.SetTriangles({70000, 70001, 70002}, 0);
    mesh.SetTriangles({70002, 70003, 70000}, 1);
    // One material for each sub-mesh, in order: red for the first triangle, and a new unlit one,
    // white by default, for the second. The pixels checked below lie on either side of the
    // diagonal between them.
    square->SetSharedMaterials({square->SharedMaterial(), New<Material>(Shader::kUnlit)});
    Draw();
    EXPECT_THAT(Pixel(44, 56), IsColor(Color::Red));
    EXPECT_THAT(Pixel(56, 44), IsColor(Color::White));
}

// The instances are handed over before the picture is taken and belong to no node, so the Draw at
// the end has nothing left to show. The call count is read before that Draw, while it still
// describes the picture with both squares.
TEST_F(DrawingTest, InstancesTakeOneCallAndLastOneFrame)
{
    const Ptr<Mesh> mesh = MakeQuad({-5, -5}, {5, 5});
    const Matrix4x4 places[] = {Matrix4x4::Translate({20, 20, 0}), Matrix4x4::Translate({80, 70, 0})};
    Graphics::DrawMeshInstanced(mesh, 0, Material::Default(Shader::kUnlit), places);
    const Ptr<Texture2D> picture = Pictures.Take();
    EXPECT_THAT(picture->GetPixel(20, 20), IsColor(Color::White));
    EXPECT_THAT(picture->GetPixel(80, 70), IsColor(Color::White));
    EXPECT_EQ(RenderPipeline::Stats().DrawCalls, 1);
    Draw();
    EXPECT_THAT(Pixel(20, 20), IsColor(Color::Black));
}

TEST_F(DrawingTest, InstancesCastTheirShadowOnlyWhenAskedTo)
{
    Shader::Add(kShadowedShader);
    const Ptr<Mesh> mesh = MakeQuad({-10, -10}, {10, 10});
    const Ptr<Material> material = New<Material>("Test/Shadowed");
    const Matrix4x4 places[] = {Matrix4x4::Translate({30, 50, 0})};
    // The mode with a shadow comes first on purpose: were its instances still around in the second
    // round, their shadow would colour the pixel at x = 62 that has to be black.
    for (const ShadowCastingMode mode : {ShadowCastingMode::On, ShadowCastingMode::Off}) {
        Graphics::DrawMeshInstanced(mesh, 0, material, places, 0, {}, mode);
        const Ptr<Texture2D> picture = Pictures.Take();
        EXPECT_THAT(picture->GetPixel(30, 50), IsColor({255, 0, 0})) << static_cast<int>(mode);
        EXPECT_THAT(picture->GetPixel(62, 50),
                    IsColor(mode == ShadowCastingMode::On ? Color32{0, 0, 128} : Color32{0, 0, 0}))
            << static_cast<int>(mode);
        // A whole frame lets go of this frame's instances.
        Draw();
    }
}

// The sprite shows the right half of a sheet of four texels, one white and one red; the line
// narrows from left to right.
TEST_F(DrawingTest, SpritesShowTheirAreaTintedAndLinesFaceTheCamera)
{
    const auto sheet = New<Texture2D>(4, 1);
    // Point filtering keeps the two texels from blending, so each half of the sprite has one exact
    // colour.
    sheet->Filter = FilterMode::Point;
    sheet->SetPixel(2, 0, Color::White);
    sheet->SetPixel(3, 0, Color::Red);
    const auto sprite = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->GetNode()->SetPosition({50, 80, 0});
    sprite->ShownSprite = New<Sprite>(sheet, Rect(2, 0, 2, 1));
    // At 0.1 pixels to the unit a texel is 10 units wide. The two texels around x = 50 cover 40 to
    // 50 in white and 50 to 60 in red.
    sprite->ShownSprite->PixelsPerUnit = 0.1f;
    const auto line = Node::Create("Line")->AddComponent<LineRenderer>();
    line->Positions = {{0, 20, 0}, {100, 20, 0}};
    line->StartWidth = 20;
    line->EndWidth = 2;
    Draw();
    EXPECT_THAT(Pixel(45, 80), IsColor(Color::White));
    // Near x = 5 the line is about 19 wide and reaches some 9.5 above y = 20, so y = 27 is inside.
    // Near x = 95 it is about 3 wide, and the same height is outside.
    EXPECT_THAT(Pixel(5, 27), IsColor(Color::White));
    EXPECT_THAT(Pixel(95, 27), IsColor(Color::Black));

    // Flipping brings the red texel to x = 45, and the grey tint halves it to 128.
    sprite->FlipX = true;
    sprite->Tint = Color::Gray;
    Draw();
    EXPECT_THAT(Pixel(45, 80), IsColor({128, 0, 0}));
}

TEST_F(DrawingTest, DebugLinesShowInTheirColourForOneFrameWhileTheyAreSwitchedOn)
{
    // A unit of the world is 100 pixels here, a bar 10 across.
    View->GetNode()->SetPosition({0.5f, 0.5f, -10});
    // Half a unit above and below the centre makes the view one unit high.
    View->OrthographicSize = 0.5f;
    DebugDraw::Line({0.1f, 0.5f, 0}, {0.9f, 0.5f, 0}, Color::Red);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Black)) << "switched off";

    DebugDraw::SetEnabled(true);
    DebugDraw::Line({0.1f, 0.5f, 0}, {0.9f, 0.5f, 0}, Color::Red);
    // The sphere reaches from pixel 20 to 80, so the red line is checked at 12 and 88, beyond the
    // green lines that cross it. The point (73, 69) is about 30 pixels from the centre, on the
    // outline, while (35, 65) is about 21 away, between the outline and the lines through the
    // centre.
    DebugDraw::WireSphere({0.5f, 0.5f, 0}, 0.3f, Color::Green);
    const Ptr<Texture2D> picture = Pictures.Take();
    DebugDraw::SetEnabled(false);
    // The circles about x and y are seen edge on, as lines through the centre.
    EXPECT_THAT(picture->GetPixel(12, 50), IsColor(Color::Red));
    EXPECT_THAT(picture->GetPixel(88, 53), IsColor(Color::Red));
    EXPECT_THAT(picture->GetPixel(12, 60), IsColor(Color::Black));
    EXPECT_THAT(picture->GetPixel(73, 69), IsColor(Color::Green)) << "the circle about z";
    EXPECT_THAT(picture->GetPixel(35, 65), IsColor(Color::Black));
    Draw();
    EXPECT_THAT(Pixel(12, 50), IsColor(Color::Black)) << "for one frame";
}

TEST_F(DrawingTest, ATextMeshFollowsItsTextAndAnchor)
{
    const auto label = Node::Create("Label")->AddComponent<TextMesh>();
    label->GetNode()->SetPosition({50, 50, 0});
    label->Text = "I";
    label->CharacterSize = 20;
    label->TextColor = Color::Green;
    label->Anchor = TextAnchor::MiddleCenter;
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Green, 20));

    label->Text = "O";
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Black));
}

// The squares overlap from x = 45 to 55. Green is 50 units further away yet has to win there,
// which it can only do if the base camera's depth does not hold back the stacked one. Red at x =
// 40 shows that the overlay leaves the rest of the picture alone.
TEST_F(DrawingTest, AStackedCameraDrawsItsLayersOverTheBasePicture)
{
    AddSquare({45, 50, 0}, Color::Red);
    AddSquare({55, 50, 50}, Color::Green)->GetNode()->SetLayer(5);
    const Ref<Camera> overlay = AddCamera();
    overlay->RenderType = CameraRenderType::Overlay;
    overlay->CullingMask = 1 << 5;
    // Mask 1 is layer 0 alone, so the base camera does not draw the green square itself.
    View->CullingMask = 1;
    View->Stack = {overlay};
    Draw();
    EXPECT_THAT(Pixel(40, 50), IsColor(Color::Red));
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Green));
}

// The earlier camera sees only the red square and the later one only the green, so the number of
// draw calls tells whether the earlier one was really drawn or merely painted over.
TEST_F(DrawingTest, ABaseCameraIsDrawnOnlyWhenNoLaterOneClearsTheFrameOverIt)
{
    AddSquare({30, 50, 0}, Color::Red);
    AddSquare({70, 50, 0}, Color::Green)->GetNode()->SetLayer(5);
    View->Depth = -1;
    View->CullingMask = 1;
    const Ref<Camera> later = AddCamera();
    later->CullingMask = 1 << 5;
    int heard = 0;
    // The event is raised for each camera, hence the comparison. It has to be heard once in every
    // case, even when the camera's drawing is left out.
    RenderPipeline::CameraBegins().Add(View, [&](Camera& camera) { heard += &camera == View.Get() ? 1 : 0; });

    struct Case
    {
        CameraClear Clear;
        bool IntoTexture;
        bool IsFirstShown;
    };
    // A later camera that clears to a colour hides the first one; one that clears depth alone
    // keeps its colours; one that draws into a texture does not touch the frame, so green is
    // missing there although both are drawn.
    for (const Case& test : {Case{CameraClear::SolidColor, false, false}, Case{CameraClear::DepthOnly, false, true},
                             Case{CameraClear::SolidColor, true, true}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.Clear) << (test.IntoTexture ? " into a texture" : ""));
        later->Clear = test.Clear;
        later->TargetTexture = test.IntoTexture ? New<RenderTexture>(100, 100, true) : nullptr;
        heard = 0;
        Draw();
        EXPECT_EQ(heard, 1);
        EXPECT_THAT(Pixel(30, 50), IsColor(test.IsFirstShown ? Color::Red : Color::Black));
        EXPECT_THAT(Pixel(70, 50), IsColor(test.IntoTexture ? Color::Black : Color::Green));
        EXPECT_EQ(RenderPipeline::Stats().DrawCalls, test.IsFirstShown ? 2 : 1);
    }
}

TEST_F(DrawingTest, CamerasBlitsAndFrameCopiesKeepThePictureUpright)
{
    // The swapping pass exchanges red and blue, so a red square that comes out blue proves which
    // pass ran.
    Shader::Add(R"(#pragma shader Test/Passes
                   #pragma pass COPY
                   #pragma pass SWAP 14
                   #pragma fragment
                   uniform sampler2D _MainTex;
                   void main() {
                   #ifdef PASS_SWAP
                       Emit(texture(_MainTex, vUv).bgra);
                   #endif
                   })");
    // The square sits off centre, high and to the left, so a flipped picture would leave the
    // checked pixel without it. On the 10 by 10 copy, (20, 80) becomes (2, 8).
    AddSquare({20, 80, 0}, Color::Red);
    RenderPipeline::SetAntiAliasing(4);
    Draw();
    const auto small = New<RenderTexture>(10, 10);
    Graphics::CopyFrame(small);
    EXPECT_THAT(test::PixelsOf(*small)->GetPixel(2, 8), IsColor(Color::Red));

    // Switched off, the camera draws when Render is called by hand, here into a texture of its
    // own.
    View->SetEnabled(false);
    View->TargetTexture = New<RenderTexture>(50, 50, true);
    View->Render();
    const auto material = New<Material>("Test/Passes");
    Graphics::Blit(View->TargetTexture, small, material, 14);
    EXPECT_THAT(test::PixelsOf(*small)->GetPixel(2, 8), IsColor(Color::Blue));
    // Passes are chosen by the number declared in the shader, not by their position: SWAP is the
    // second pass but answers to 14, and 1 names none.
    EXPECT_THROW(Graphics::Blit(View->TargetTexture, small, material, 1), std::invalid_argument);
}

TEST_F(DrawingTest, APostImageCallbackGetsTheCamerasPictureAndPutsItIntoTheTarget)
{
    Shader::Add(R"(#pragma shader Test/Swap
                   #pragma fragment
                   uniform sampler2D _MainTex;
                   void main() { Emit(texture(_MainTex, vUv).bgra); })");
    AddSquare({20, 80, 0}, Color::Red);
    const auto swap = New<Material>("Test/Swap");
    // The callback is tied to this object's life, which the last part of the test ends.
    Ptr<Object> owner = New<Object>();
    int calls = 0;
    View->PostImage = {owner, [&](const Ptr<RenderTexture>& source, const Ptr<RenderTexture>& destination) {
                           ++calls;
                           // Source and destination must differ, because a shader cannot reliably
                           // sample the texture it is drawing into.
                           EXPECT_NE(source, destination);
                           EXPECT_THAT(test::PixelsOf(*source)->GetPixel(20, 80), IsColor(Color::Red));
                           Graphics::Blit(source, destination, swap);
                       }};
    Draw();
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(Pixel(20, 80), IsColor(Color::Blue)) << "the frame shows what the callback made of the picture";
    EXPECT_THAT(Pixel(80, 20), IsColor(Color::Black));

    // Into a texture, over what an earlier camera drew there.
    const auto target = New<RenderTexture>(100, 100, true);
    const auto before = AddCamera();
    before->Depth = -1;
    before->TargetTexture = target;
    before->BackgroundColor = Color::Green;
    View->TargetTexture = target;
    // Clearing depth alone keeps the green that the earlier camera left, so the callback's source
    // has to contain it. The swap leaves green as it is and turns the red square blue.
    View->Clear = CameraClear::DepthOnly;
    Draw();
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(test::PixelsOf(*target)->GetPixel(20, 80), IsColor(Color::Blue));
    EXPECT_THAT(test::PixelsOf(*target)->GetPixel(80, 20), IsColor({0, 255, 0})) << "the earlier picture, swapped";

    View->TargetTexture = nullptr;
    View->Clear = CameraClear::SolidColor;
    before->SetEnabled(false);
    owner = nullptr;
    // Dropping the last reference is followed by this call so that the owner is really gone before
    // the next frame looks for it.
    FreeReleasedObjects();
    Draw();
    EXPECT_EQ(calls, 2) << "a callback whose owner is gone is skipped";
    EXPECT_THAT(Pixel(20, 80), IsColor(Color::Red));
}

// The GL gives a float target's texels only as floats: its picture in bytes is a read that the driver refuses, none
// rather than zeros that pass for black, and a test that looks at it fails instead of comparing with black.
TEST_F(DrawingTest, APictureThatTheDriverWillNotReadGivesNothing)
{
    Draw();
    const auto floats =
        New<RenderTexture>(RenderTextureDescriptor{.Width = 4, .Height = 4, .Format = RenderTextureFormat::ARGBFloat});
    Graphics::Clear(floats, false, Color::Red);
    EXPECT_FALSE(floats->ReadPixels());
    EXPECT_THROW(test::PixelsOf(*floats), std::runtime_error);
    const std::vector<float> texels = test::FloatsOf(*floats);
    // 4 by 4 texels with 4 channels each. The size is asserted, since the next line reads the
    // first four values.
    ASSERT_EQ(texels.size(), 64u);
    EXPECT_EQ(std::vector<float>(texels.begin(), texels.begin() + 4), std::vector<float>({1, 0, 0, 1}));
}

// At 200 pixels high the view's 100 units take 2 pixels each, so the square covers y from 80 to
// 120. The pixel at y = 115 is red only at the new scale; at the old one the square would end 10
// pixels from its centre.
TEST_F(DrawingTest, TheFrameFollowsTheScreensSize)
{
    AddSquare({50, 50, 0}, Color::Red);
    Draw();
    Screen::SetSize(60, 200);
    const Ptr<Texture2D> picture = Pictures.Take();
    EXPECT_EQ(picture->Height(), 200);
    EXPECT_THAT(picture->GetPixel(30, 115), IsColor(Color::Red));
}

} // namespace
} // namespace engine
